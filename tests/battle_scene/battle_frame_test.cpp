// The drawn battle frame read back from the screen on stand-in sheets:
// fighter cells by state and heading, the draw order, the shake, blocks by
// damage and breaking, items, hazards, blinking and tints; and F1.
#include <gtest/gtest.h>

#include <vector>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/battle_driver.h"
#include "battle/draw/drawing_fixture.h"
#include "battle/draw/object_drawing.h"
#include "battle/draw/shot_drawing.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/drawn_frame.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "frontend/attract_demo.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

class BattleFrameTest : public DrawingTest {
 protected:
  // Slot s standing at (x, y), everything else of it at rest.
  BattleObject& Place(int32_t s, float x, float y, int32_t heading = 0) {
    BattleObject& p = Player(s);
    p.x = x;
    p.y = y;
    p.heading = heading;
    return p;
  }
  void Draw() {
    ClearScreen();
    DrawBattleFrame();
  }
  // The pixel of a fighter's cell (drawn top-left at x - 32, y - 32) that
  // shows its plain colour.
  static int ProbeX(float x) { return static_cast<int>(x) + 30; }
  static int ProbeY(float y) { return static_cast<int>(y) + 30; }
};

TEST_F(BattleFrameTest, FightersShowTheirCellByStateAndHeading) {
  LoadBattle({0, 2, 3, 5}, 1);
  BlackBackground();
  struct Case {
    int32_t slot;
    int32_t state;
    int32_t timer;
    int32_t heading;
    int32_t clock;
    float z;
    const char* file;
    int cell;
  };
  const Case cases[] = {
      {0, STATE_IDLE, 0, 96, 0, 0.0f, "c_ka00", 151},
      {0, STATE_IDLE, 0, 96, 25, 0.0f, "c_ka00", 153},
      {0, STATE_WALK, 0, 0, 6, -20.0f, "c_ka00", 5},
      {1, STATE_WALK, 12, 192, 0, 0.0f, "c_wo00", 245},
      {1, STATE_GHOST_WALK, 12, 192, 0, 0.0f, "c_wo00", 245},
      {2, STATE_IDLE, 0, 32, 40, 0.0f, "c_ni00", 45},
      {3, STATE_CHARGE, 16, 0, 0, 0.0f, "c_po00", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " state " << c.state);
    BattleObject& p = Place(c.slot, 320.0f, 240.0f, c.heading);
    p.state = c.state;
    p.timer = c.timer;
    p.z = c.z;
    g_SceneClock = c.clock;
    Draw();
    const int y = ProbeY(240.0f + c.z);
    if (c.state >= STATE_KO_BURST) {
      EXPECT_TRUE(ShowsColour(ProbeX(320.0f), y, Faded(CellColour(c.file, c.cell), 64)));
    } else {
      EXPECT_TRUE(ShowsCell(ProbeX(320.0f), y, c.file, c.cell));
    }
    EXPECT_FALSE(ShowsCell(ProbeX(320.0f) + 3, y, c.file, c.cell)) << "the cell is 64 px wide";
    p.x = -500.0f;
  }
}

TEST_F(BattleFrameTest, SecondLooksComeFromTheSecondSheet) {
  LoadBattle({0, 2, 3, 5}, 1);
  BattleObject& three = Place(2, 200.0f, 200.0f);
  g_PowerUpFrames[2] = 500;
  BattleObject& five = Place(3, 400.0f, 200.0f);
  five.state = STATE_CHARGE;
  five.timer = 16;
  g_ChargeFrames[3] = 8000;
  Draw();
  EXPECT_TRUE(ShowsCell(ProbeX(three.x), ProbeY(three.y), "c_ni00b", 0));
  EXPECT_TRUE(ShowsCell(ProbeX(five.x), ProbeY(five.y), "c_po00b", 34));
}

TEST_F(BattleFrameTest, DeeperObjectsCoverShallowerOnesAndOnTopShotsCoverAll) {
  LoadBattle({0, 2, 1}, 1);
  Place(0, 300.0f, 240.0f);
  Place(1, 330.0f, 250.0f);
  Draw();
  EXPECT_TRUE(ShowsCell(320, 230, "c_wo00", 0)) << "slot 1 stands in front";
  Place(0, 300.0f, 260.0f);
  Draw();
  EXPECT_TRUE(ShowsCell(320, 230, "c_ka00", 1)) << "now slot 0 does";

  // A shot behind a fighter by depth, unless it is drawn on top.
  Place(1, -500.0f, 250.0f);
  BattleObject& shot = g_Shots[3];
  shot.state = 1;
  shot.characterId = 1;
  shot.attackNumber = 1;
  shot.slot = 2;
  shot.timer = 5;
  shot.x = 300.0f;
  shot.y = 250.0f;
  Draw();
  EXPECT_TRUE(ShowsCell(300, 250, "c_ka00", 1));
  g_ShotHitInfo[3].drawOnTop = 1;
  Draw();
  EXPECT_TRUE(ShowsCell(300, 250, "shot01", 0));
}

TEST_F(BattleFrameTest, TheShakeMovesThePictureAndCountsDownOncePerDrawnFrame) {
  LoadBattle({0, 2}, 1);
  BattleObject& p = Place(0, 320.0f, 240.0f);
  struct Case {
    int32_t shake;
    int32_t roundEnd;
    int32_t offset;
    int32_t shakeAfter;
  };
  const Case cases[] = {
      {20, 0, 10, 19}, {19, 0, -9, 18},  {1, 0, 0, 0},
      {0, 0, 0, 0},    {20, 120, 0, 20}, {20, 119, 10, 19},
  };
  // The round end's bursts and title fill the screen over the fighter.
  constexpr int32_t kReady01 = 5, kReady03 = 7, kEf08 = 54;
  for (int32_t sheet : {kReady01, kReady03, kEf08}) {
    for (int32_t cell = 0; cell < 3; ++cell) DeleteImage(g_GraphicSlots[sheet][cell], 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shake " << c.shake << " round end " << c.roundEnd);
    g_ScreenShake = c.shake;
    g_RoundEndTimer = c.roundEnd;
    Draw();
    EXPECT_EQ(g_ScreenShake, c.shakeAfter);
    EXPECT_TRUE(ShowsCell(ProbeX(p.x), ProbeY(p.y) - c.offset, "c_ka00", 1));
  }
}

TEST_F(BattleFrameTest, DrawingRunsAtThePresentationRate) {
  struct Case {
    int32_t halfRate;
    int32_t shakeLeft;
    int32_t breakLeft;
  };
  const Case cases[] = {{0, 10, 80}, {1, 15, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "half rate " << c.halfRate);
    ResetBattle();
    LoadBattle({0, 2}, 1);
    g_DisplayConfig.halfRatePresent = c.halfRate;
    g_ScreenShake = 20;
    g_MapCells[5 * MAP_COLUMNS + 5] = 1;
    g_BlockBreakTimer[5 * MAP_COLUMNS + 5] = 90;
    Frames(10);
    EXPECT_EQ(g_ScreenShake, c.shakeLeft);
    EXPECT_EQ(g_BlockBreakTimer[5 * MAP_COLUMNS + 5], c.breakLeft);
  }
}

// The random turn of character 8's lunge happens on the drawn frame that
// sees its timer at 80; under half-rate presentation an undrawn frame makes
// neither the turn nor its random draw, as the game has it. Both runs make
// the same updates from the same seed, so the draw the undrawn frame leaves
// is the one the drawn frame turns by.
TEST_F(BattleFrameTest, TheLungeTurnsOnlyOnADrawnFrame) {
  int32_t heading[2] = {};
  int firstAfter[2] = {};
  int secondAfter = 0;
  for (int32_t frameCounter : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "frame counter " << frameCounter);
    ResetBattle();
    LoadBattle({8, 2}, 1);
    g_DisplayConfig.halfRatePresent = 1;
    g_FrameCounter = frameCounter;
    BattleObject& p = Place(0, 320.0f, 240.0f, 0);
    p.state = STATE_ATTACK_STANDING;
    p.timer = 81;  // this frame's update counts it to 80
    g_CurrentAttack[0] = 4;
    g_AttackAnimVariant[0] = 3;
    SeedRandom(11);
    UpdateBattleFrame();
    heading[frameCounter] = p.heading;
    firstAfter[frameCounter] = frameCounter == 0 ? RandomInt(1000) : RandomInt(1);
    if (frameCounter == 1) secondAfter = RandomInt(1000);
  }
  EXPECT_EQ(heading[1], 0) << "no turn on an undrawn frame";
  EXPECT_EQ(heading[0], firstAfter[1] == 0 ? 32 : 224);
  EXPECT_EQ(firstAfter[0], secondAfter) << "one draw made by the drawn frame only";
}

TEST_F(BattleFrameTest, BlocksShowTheirDamageAndBreakFrames) {
  struct Case {
    int32_t arena;
    int32_t value;
    int32_t damage;
    int32_t breakTimer;
    const char* layer;
    int cell;  // the layer cell at the probe; -1: nothing drawn
  };
  // Arena 0, kind 1: 32 x 64 frames from row 1 of bg00b, rising 32 px.
  // Kind 2: 64 x 32 frames from row 0, damage frames even while breaking.
  // Arena 2, kind 1: 64 x 64 frames from row 0 of bg01b, at most frame 5.
  g_ArenaId = -1;
  const Case cases[] = {
      {0, 1, 0, 0, "bg00b", 20},    {0, 1, 140, 0, "bg00b", 21}, {0, 1, 200, 0, "bg00b", 22},
      {0, 1, 0, 90, "bg00b", 23},   {0, 1, 0, 78, "bg00b", 23},  {0, 1, 0, 50, "bg00b", 27},
      {0, 1, 0, 38, "bg00b", 27},   {0, 1, 0, 37, "bg00b", -1},  {0, 1, 0, 36, "bg00b", -1},
      {0, 1, 9000, 0, "bg00b", 27}, {0, 2, 300, 0, "bg00b", 4},  {0, 2, 300, 50, "bg00b", 4},
      {0, 2, 9000, 0, "bg00b", 18}, {2, 1, 0, 0, "bg01b", 0},    {2, 1, 0, 90, "bg01b", 6},
      {2, 1, 0, 10, "bg01b", 10},   {5, 1, 100, 0, "bg04a", -1}, {0, 3, 100, 0, "bg00b", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arena " << c.arena << " value " << c.value << " damage "
                                    << c.damage << " break " << c.breakTimer);
    if (c.arena != g_ArenaId) LoadBattle({0, 2}, c.arena);
    g_GameConfig.effectsLevel = 1;              // opaque blocks
    const int32_t cell = 7 * MAP_COLUMNS + 10;  // x 320, y 224
    g_MapCells[cell] = 0;
    Draw();
    const uint32_t bare = PixelAt(350, 222);
    g_MapCells[cell] = c.value;
    g_BlockDamage[cell] = c.damage;
    // The list counts the timer down once before drawing.
    g_BlockBreakTimer[cell] = c.breakTimer == 0 ? 0 : c.breakTimer + 1;
    Draw();
    // The probe: 30 px into the frame, whose top rises 32 px above its cell.
    if (c.cell < 0) {
      EXPECT_TRUE(ShowsColour(350, 222, bare));
    } else {
      const int rise = c.value == 2 && c.arena == 0 ? 0 : 32;
      EXPECT_TRUE(ShowsCell(350, 224 - rise + 30, c.layer, c.cell));
    }
  }
}

TEST_F(BattleFrameTest, FighterBodiesBlinkOnTheirCounters) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  BattleObject& p = Place(0, 320.0f, 240.0f);
  struct Case {
    int32_t invuln;
    int32_t roundClock;
    int16_t hitCooldown;
    bool faint;
  };
  const Case cases[] = {
      {100, 0, 0, true},   {101, 0, 0, true},  {98, 0, 0, false},  {100, 400, 0, false},
      {0, 400, 90, false}, {0, 400, 89, true}, {0, 400, 88, true}, {0, 400, 87, false},
      {0, 400, 86, false}, {0, 400, 85, true}, {0, 400, 1, false}, {2, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "invuln " << c.invuln << " round clock " << c.roundClock
                                    << " cooldown " << c.hitCooldown);
    g_InvulnTimer[0] = c.invuln;
    g_RoundClock = c.roundClock;
    p.hitCooldown = c.hitCooldown;
    Draw();
    const uint32_t body = CellColour("c_ka00", 1);  // the idle pose at clock 0
    EXPECT_TRUE(ShowsColour(ProbeX(p.x), ProbeY(p.y), c.faint ? Faded(body, 64) : body));
  }
}

TEST_F(BattleFrameTest, HitStatesTintTheAfterimagesAndNotTheBody) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  BattleObject& p = Place(0, 320.0f, 240.0f);
  p.state = STATE_KNOCKDOWN;
  p.timer = 3;  // red on this frame
  for (int k = 0; k < 5; ++k) {
    p.trailX[k] = 100.0f + 70.0f * k;
    p.trailY[k] = 100.0f;
  }
  Draw();
  const uint32_t cell = CellColour("c_ka00", 29);
  EXPECT_TRUE(ShowsColour(ProbeX(p.x), ProbeY(p.y), cell)) << "the body in its own colours";
  // The newest afterimage (trail entry 0) at alpha 100 in red only.
  EXPECT_TRUE(ShowsColour(ProbeX(100.0f), ProbeY(100.0f), Faded(cell & 0xFF0000, 100)));
  // The oldest (entry 4) at alpha 20.
  EXPECT_TRUE(ShowsColour(ProbeX(380.0f), ProbeY(100.0f), Faded(cell & 0xFF0000, 20)));
}

TEST_F(BattleFrameTest, WhoTrailsAfterimages) {
  LoadBattle({2, 3, 8, 0}, 1);
  BlackBackground();
  struct Case {
    int32_t slot;  // characters 2, 3, 8 and 0
    int32_t state;
    uint8_t hold;
    bool poweredUp;
    bool trails;
  };
  const Case cases[] = {
      {0, STATE_SKILL, 0, false, true},  {1, STATE_SKILL, 0, false, false},
      {1, STATE_SKILL, 1, false, true},  {1, STATE_IDLE, 0, true, true},
      {2, STATE_SKILL, 0, false, false}, {2, STATE_SKILL, 1, false, true},
      {3, STATE_SKILL, 0, false, true},  {3, STATE_IDLE, 0, false, false},
      {3, STATE_IDLE, 1, false, true},   {3, STATE_KO_BURST, 1, false, false},
      {0, STATE_IDLE, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " state " << c.state << " hold "
                                    << int{c.hold} << " power-up " << c.poweredUp);
    BattleObject& p = Place(c.slot, 320.0f, 300.0f);
    p.state = c.state;
    p.timer = 20;
    p.holdFlag = c.hold;
    g_PowerUpFrames[c.slot] = c.poweredUp ? 50 : 0;
    for (int k = 0; k < 5; ++k) {
      p.trailX[k] = 100.0f + 70.0f * k;
      p.trailY[k] = 100.0f;
    }
    Draw();
    const uint32_t newest = PixelAt(ProbeX(100.0f), ProbeY(100.0f));
    EXPECT_EQ(newest != 0, c.trails) << NameOfColour(newest);
    // Character 2's dash trails in blue.
    if (c.slot == 0 && c.state == STATE_SKILL) {
      EXPECT_EQ(newest >> 16, 0u);
    }
    p.x = -500.0f;
    p.state = STATE_IDLE;
    p.holdFlag = 0;
    g_PowerUpFrames[c.slot] = 0;
  }
}

TEST_F(BattleFrameTest, TheFamiliarLeavesNoHitTintForWhatFollows) {
  LoadBattle({4, 2}, 1);
  BlackBackground();
  BattleObject& owner = Place(0, -300.0f, 240.0f);
  owner.state = STATE_HIT_SLIDE;
  g_SceneClock = 3;  // the slide's pale red shows on this frame
  g_PowerUpFrames[0] = 100;
  BattleObject familiar = g_Familiars[0];
  familiar.slot = 0;
  familiar.x = 100.0f;
  familiar.y = 100.0f;
  DrawFamiliarEntry(familiar, 0);
  BattleObject shot{};
  shot.state = 1;
  shot.characterId = 4;
  shot.attackNumber = 1;
  shot.timer = 3;
  shot.x = 320.0f;
  shot.y = 240.0f;
  DrawShotEntry(shot, 0);
  EXPECT_TRUE(ShowsCell(320, 240, "shot23", 0));
}

TEST_F(BattleFrameTest, ItemsByKindAndAge) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  struct Case {
    int32_t kind;
    int32_t age;
    int cell;  // -1: hidden
  };
  const Case cases[] = {
      {0, 0, 0},    {1, 4, 8},    {2, 22, 17}, {3, 0, 18},  {3, 6, 19},   {3, 12, 20}, {3, 18, 19},
      {11, 24, 30}, {0, 421, -1}, {0, 422, 1}, {0, 423, 1}, {0, 424, -1}, {0, 420, 0}, {6, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " age " << c.age);
    g_ItemState[0] = 1;
    g_Items[0] = ItemRecord{};
    g_Items[0].kind = c.kind;
    g_Items[0].age = c.age;
    g_Items[0].x = 200.0f;
    g_Items[0].y = 210.0f;
    g_Items[0].z = -10.0f;  // drawn 10 px up
    Draw();
    // 16 x 16 cells drawn with their top-left at (x - 8, y + z - 8).
    const uint32_t expected = c.cell < 0 ? 0 : Faded(CellColour("item", c.cell), 192);
    EXPECT_TRUE(ShowsColour(200 - 8 + 14, 200 - 8 + 14, expected));
  }
}

TEST_F(BattleFrameTest, TheSpellItemsCardLoopsAtHalfSpeed) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  g_ItemState[0] = 1;
  g_Items[0] = ItemRecord{};
  g_Items[0].kind = 77;
  g_Items[0].x = 200.0f;
  g_Items[0].y = 200.0f;
  for (int32_t age : {0, 3, 27, 30}) {
    SCOPED_TRACE(age);
    g_Items[0].age = age;
    Draw();
    // The 32 x 32 card with its top-left at (x - 16, y - 20), over its rings.
    EXPECT_TRUE(ShowsCell(200 - 16 + 30, 200 - 20 + 30, "card", (age / 2) % 14));
  }
}

TEST_F(BattleFrameTest, TheWalkerFacesLeftMirrored) {
  LoadBattle({0, 2}, 4);
  BlackBackground();
  DeleteImage(g_ArenaLayers[1], 0);  // the light shafts would fall over it
  struct Case {
    int32_t heading;
    bool mirrored;
  };
  const Case cases[] = {{108, false}, {109, true},  {128, true},
                        {147, true},  {148, false}, {0, false}};
  // The cell's number sits at its top-left; mirrored, at its top-right.
  const uint32_t cellColour = CellColour("en01", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    BattleObject& walker = g_ArenaHazards[0];
    walker.characterId = 2;
    walker.state = 1;
    walker.timer = 0;
    walker.heading = c.heading;
    walker.x = 320.0f;
    walker.y = 240.0f;
    Draw();
    // Top-left of the picture at (288, 208): the digit "0" at (2, 2).
    const bool digitLeft = PixelAt(288 + 2, 208 + 2) != cellColour;
    const bool digitRight = PixelAt(288 + 61, 208 + 2) != cellColour;
    EXPECT_EQ(digitRight, c.mirrored);
    EXPECT_EQ(digitLeft, !c.mirrored);
  }
}

TEST_F(BattleFrameTest, TheAuraShrinksWithItsBarAndNeedsOneToShow) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  BattleObject& p = Place(0, 320.0f, 200.0f);
  g_PowerUpFrames[0] = 300;
  struct Case {
    int32_t bar, barMax;
    bool shows;  // 60 px below the fighter's centre: inside the aura
  };
  const Case cases[] = {{600, 1000, true}, {200, 1000, false}, {600, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bar << " of " << c.barMax);
    g_SpellBar[0] = c.bar;
    g_SpellBarMax[0] = c.barMax;
    Draw();
    const uint32_t aura = Faded(CellColour("ef06", 0), 160);
    EXPECT_EQ(ShowsColour(320, static_cast<int>(p.y) + 5 + 60, aura), c.shows);
  }
}

// The recovery ring is the option's to hide; a ghost's is a ninth the size.
TEST_F(BattleFrameTest, TheRecoveryRingShowsUnlessTheOptionHidesIt) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  BattleObject& p = Place(0, 320.0f, 240.0f);
  struct Case {
    int32_t ringHidden;
    int32_t state;
    int16_t recovery;
    int radius;  // 0: no ring
  };
  const Case cases[] = {
      {0, STATE_IDLE, 20, 60},       {1, STATE_IDLE, 20, 0}, {0, STATE_GHOST_WALK, 120, 40},
      {1, STATE_GHOST_WALK, 120, 0}, {0, STATE_IDLE, 0, 0},
  };
  const uint32_t green = Faded(0x00FF00, 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hidden " << c.ringHidden << " state " << c.state
                                    << " recovery " << c.recovery);
    g_GameConfig.ringHidden = c.ringHidden;
    p.state = c.state;
    p.recovery = c.recovery;
    Draw();
    // The ring's centre is 5 px below the fighter's; read it level with that.
    for (int radius : {40, 60}) {
      EXPECT_TRUE(ShowsColour(320 + radius, 245, radius == c.radius ? green : 0)) << radius;
      EXPECT_TRUE(ShowsColour(320 - radius, 245, radius == c.radius ? green : 0)) << radius;
    }
  }
}

// Foreground effects lie under the head-up display: its frame covers the
// band where the two meet.
TEST_F(BattleFrameTest, TheHeadUpDisplayCoversTheForegroundEffects) {
  LoadBattle({4, 2}, 1);
  BlackBackground();
  g_EffectInUse[7] = 1;
  EffectRecord& band = g_Effects[7];
  band.kind = 71;
  band.foreground = 1;
  band.life = 16;  // 256 px thick across the screen
  band.x = 320.0f;
  band.y = 240.0f;
  Draw();
  EXPECT_TRUE(ShowsCell(320, 240, "ef16", 0)) << "the band in the open arena";
  EXPECT_TRUE(ShowsCell(15, 240, "fram", 0)) << "the frame's left edge over it";
}

// Clock-driven turns and pulses take the clock within their cycle first, so
// a battle left running for months draws as it did on a clock of the same
// phase: turned shots, rings, auras, pulses and the hazard.
TEST_F(BattleFrameTest, ClocksNearTheirLimitDrawWithoutOverflow) {
  // Every cycle the frame runs on divides this: the 256 steps of a turn
  // and the pulses of 24 and 6 frames.
  constexpr int32_t kCycles = 256 * 3 * 5;
  constexpr int32_t kLate = INT32_MAX - 2;
  constexpr int32_t kSamePhase = kLate % kCycles + kCycles;
  // Arena 1 on black, and arena 4 with its light shafts.
  for (int32_t arena : {1, 4}) {
    SCOPED_TRACE(testing::Message() << "arena " << arena);
    LoadBattle({0, 1, 2, 5}, arena);
    BlackBackground();
    for (int32_t s = 0; s < 4; ++s) {
      Place(s, 100.0f + 120.0f * s, 240.0f);
      g_PowerUpFrames[s] = 100;
      g_SpellBar[s] = g_SpellBarMax[s] = 100;
      g_LowLifeLatch[s] = 1;
      g_SkipMapCollision[s] = 0;
    }
    g_Familiars[0].slot = 0;
    g_ArenaHazards[0].state = 1;
    g_ArenaHazards[0].characterId = 0;
    const int16_t owners[] = {1, 5, 51, 51};
    const int32_t attacks[] = {5, 2, 1, 2};
    for (int i = 0; i < 4; ++i) {
      BattleObject& shot = g_Shots[i];
      shot.state = 1;
      shot.characterId = owners[i];
      shot.attackNumber = attacks[i];
      shot.timer = 30;
      shot.x = 160.0f + 100.0f * static_cast<float>(i);
      shot.y = 360.0f;
    }
    const auto frameAt = [this](int32_t clock) -> kit::PictureBuffer {
      g_SceneClock = clock;
      g_TimeLeft = 5000;
      Draw();
      return kit::headless::BackBufferPixels();
    };
    frameAt(INT32_MAX);
    const kit::PictureBuffer late = frameAt(kLate);
    EXPECT_TRUE(late == frameAt(kSamePhase)) << "the same phase, the same picture";
    EXPECT_FALSE(late == frameAt(kSamePhase + 1)) << "the picture turns with the clock";
  }
}

TEST_F(BattleFrameTest, F1LeavesForTheTitleWithoutDrawingTheBattle) {
  LoadBattle({0, 2}, 1);
  Place(0, 320.0f, 240.0f);
  g_AttractTimer = ATTRACT_DEMO_START + 50;
  g_CpuControlled[0] = 1;
  g_CpuControlled[1] = 1;
  g_FreezeTimer = 200;
  g_CutInTimer = 200;
  g_SlowMotionFrames = 10;
  g_StoryPhase = 3;
  g_RoundEndTimer = 50;
  g_AppearCounter[1] = 4;
  kit::headless::SetKeyDown(KEY_F1, true);
  ClearScreen();
  UpdateBattleFrame();
  kit::headless::SetKeyDown(KEY_F1, false);

  EXPECT_EQ(g_SceneId, SCENE_TITLE);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_CaptureRequest, 1);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_AttractTimer, 0);
  EXPECT_EQ(g_CpuControlled[0], 0);
  EXPECT_EQ(g_CpuControlled[1], 0);
  EXPECT_EQ(g_StoryPhase, 0);
  EXPECT_EQ(g_RoundEndTimer, 0);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(g_AppearCounter[1], 0);
  EXPECT_EQ(PixelAt(ProbeX(320.0f), ProbeY(240.0f)), 0u) << "no battle picture in that frame";
  EXPECT_GT(g_GraphicSlots[15][0], 0) << "the menu set is loaded";
}

}  // namespace
