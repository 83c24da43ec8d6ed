// Every effect kind's picture read back from the screen on stand-in sheets
// over a black arena: which sheet and cell, where, with which blend amount;
// the kinds that follow their owner or lie beneath the world; the bands.
#include "battle/draw/effect_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_list.h"
#include "battle/draw/drawing_fixture.h"
#include "battle/effects.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

// Each additive draw may round its own way: one step per draw.
::testing::AssertionResult ShowsSum(int x, int y, uint32_t rgb, int draws) {
  const uint32_t seen = DrawingTest::PixelAt(x, y);
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((seen >> shift) & 0xFF);
    const int b = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(a - b) > draws) {
      return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") expected "
                                           << NameOfColour(rgb) << ", saw " << NameOfColour(seen);
    }
  }
  return ::testing::AssertionSuccess();
}

// A draw-list entry of an effect, as the draw list builds it.
BattleObject Entry(int32_t kind, int32_t life, float x, float y, int32_t angle = 0,
                   int32_t slot = 0, float z = 0.0f) {
  BattleObject entry{};
  entry.drawClass = DRAW_CLASS_EFFECT;
  entry.characterId = static_cast<int16_t>(kind);
  entry.x = x;
  entry.y = y;
  entry.z = z;
  entry.timer = life;
  entry.gauge = static_cast<float>(slot);
  entry.heading = angle;
  entry.slot = static_cast<int16_t>(slot);
  return entry;
}

struct Case {
  int32_t kind;
  int32_t life;
  Look look;
  int32_t angle = 0;
};

class EffectDrawingTest : public DrawingTest {
 protected:
  void Check(const Case& c) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " life " << c.life);
    ClearScreen();
    BattleObject entry = Entry(c.kind, c.life, 320.0f, 240.0f, c.angle);
    DrawEffectEntry(entry, 0);
    const int draws = std::max<int>(1, static_cast<int>(c.look.amounts.size()));
    EXPECT_TRUE(ShowsSum(320, 240, Expected(c.look), draws));
  }
};

TEST_F(EffectDrawingTest, SparksFlashesAndGlowsOfTheFirstFourCharacters) {
  LoadBattle({0, 2, 4, 1}, 1);
  BlackBackground();
  const Case cases[] = {
      {0, 16, {"ef02", 0, {255}}},
      {0, 8, {"ef02", 0, {127}}},
      {1, 12, {"ef03", 0, {191}}},
      {2, 10, {"ef01", 0, {255}}},
      {2, 4, {"ef01", 0, {127}}},
      {3, 24, {"hit", 1, {244}}},  // cells 1..24 over the drawn lives 24..1
      {3, 1, {"hit", 24, {10}}},
      {4, 16, {"ef09", 0, {255}}},
      {4, 1, {"ef09", 15, {15}}},
      {6, 12, {"ef11", 0, {255, 255, 255}}},
      {6, 6, {"ef11", 0, {127, 127, 127}}},
      {9, 16, {"ef17", 0, {160}}},
      {10, 24, {"ef20", 0, {255, 96}}},
      {10, 6, {"ef20", 0, {127, 48}}},
      {11, 16, {"shot18", 0, {160}}},
      {31, 16, {"shot07", 0, {255}}},
      {32, 12, {"shot07", 0, {127}}},
      {33, 8, {"ef04", 0, {255}}},
      {35, 8, {"shot42", 0, {255}}},
      {36, 48, {"shadow", 2, {96}}},  // cell 1 over it shows its own colour too
      {37, 8, {"shot07", 0, {255}}},
      {38, 20, {"ef15", 0, {255}}},
      {38, 8, {"ef15", 0, {127}}},
      {40, 16, {"shot15", 0, {255}}},
      {41, 16, {"shot15", 1, {255}}},
      {42, 16, {"ef19", 0, {255, 255}}},
      {43, 80, {"shot16", 0, {255, 255, 96, 96, 96, 96}}},
      {44, 24, {"shot15", 0, {192}}},
      {45, 4, {"shot22", 0, {192}}},
      {45, 24, {nullptr, 0, {}}},  // it starts at scale 0
      {29, 10, {nullptr, 0, {}}},
      {30, 10, {nullptr, 0, {}}},
      {EFFECT_KIND_SPECIAL_HIT_TIMED, 10, {nullptr, 0, {}}},
      {71, 10, {nullptr, 0, {}}},  // drawn from the foreground list only
  };
  for (const Case& c : cases) {
    if (c.kind == 36) {
      // Both shadow cells at the same place and scale, additively.
      ClearScreen();
      BattleObject entry = Entry(36, 48, 320.0f, 240.0f);
      DrawEffectEntry(entry, 0);
      const uint32_t two = Faded(CellColour("shadow", 2), 96);
      const uint32_t one = Faded(CellColour("shadow", 1), 96);
      uint32_t sum = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        sum |= std::min<uint32_t>(((two >> shift) & 0xFF) + ((one >> shift) & 0xFF), 255) << shift;
      }
      EXPECT_TRUE(ShowsSum(320, 240, sum, 2));
      continue;
    }
    Check(c);
  }
}

TEST_F(EffectDrawingTest, PicturesOfTheLaterCharacters) {
  LoadBattle({3, 5, 8, 10}, 1);
  BlackBackground();
  const Case cases[] = {
      {15, 24, {"shot25", 0, {192}}}, {16, 12, {"ef22", 0, {96}}},    {23, 12, {"ef25", 0, {255}}},
      {24, 16, {"shot28", 0, {255}}}, {25, 20, {"shot28", 0, {255}}}, {28, 16, {"ef27", 0, {255}}},
      {28, 4, {"ef27", 12, {63}}},    {47, 40, {"ef23", 0, {255}}},  // cells 0..9 over its 40 lives
      {47, 1, {"ef23", 9, {255}}},    {49, 90, {"ef26", 0, {255}}},   {50, 89, {"ef26", 2, {255}}},
  };
  for (const Case& c : cases) Check(c);
}

// Characters 6, 7 and 10 draw effects from a partner's sheets. Without the
// partner in play, those from the partner's shot sheets (loaded for their
// shots) show: the flight's and the charge's trails, the spell card's glows
// and circles; those from the partner's effect sheets do not: character 5's
// circle (ef22) and character 0's sparks and glow (ef20).
TEST_F(EffectDrawingTest, WithoutThePartnerOnlyEffectsFromItsShotSheetsShow) {
  struct Case {
    int16_t character;
    int32_t kind;
    int32_t life;
    bool shows;
  };
  const Case cases[] = {
      {6, 14, 24, true},  {7, 15, 24, true},   {6, 17, 5, true},   {7, 18, 5, true},
      {6, 20, 4, true},   {10, 45, 4, true},   {6, 16, 12, false}, {7, 16, 12, false},
      {7, 22, 12, false}, {10, 10, 24, false}, {10, 12, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " kind " << c.kind);
    LoadBattle({c.character, 9}, 1);
    BlackBackground();
    Player(0).x = 320.0f;
    Player(0).y = 240.0f;
    Player(0).timer = 380;
    const bool deep = c.kind == 20 || c.kind == 22;
    BattleObject entry = Entry(c.kind, c.life, 320.0f, deep ? 240.0f - 2000.0f : 240.0f);
    DrawEffectEntry(entry, 0);
    EXPECT_EQ(LitPixels() > 0, c.shows);
  }
  // The spell card's circle beneath the world: its shot25 disc without the
  // two ef22 rings over it.
  LoadBattle({7, 9}, 1);
  BlackBackground();
  Player(0).timer = 380;
  BattleObject circle = Entry(19, 24, 320.0f, 240.0f - 2010.0f);
  DrawEffectEntry(circle, 0);
  EXPECT_TRUE(ShowsColour(320, 240, CellColour("shot25", 0)));
}

TEST_F(EffectDrawingTest, PixelSparksPlotOnePixel) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  BattleObject white = Entry(5, 10, 100.7f, 50.2f);
  DrawEffectEntry(white, 0);
  EXPECT_TRUE(ShowsColour(100, 50, 0xFFFFFF));
  EXPECT_TRUE(ShowsColour(101, 50, 0));
  BattleObject gold = Entry(13, 4, 200.0f, 60.0f);
  DrawEffectEntry(gold, 3);  // the shake moves it up
  EXPECT_TRUE(ShowsColour(200, 57, Faded(0xFFE000, 127)));
}

// Kind 12's glow and the character sheet cells of kinds 26 and 27 are drawn
// where the owner stands now, not where the effect was made.
TEST_F(EffectDrawingTest, KindsThatFollowTheirOwnerAreDrawnOnIt) {
  LoadBattle({0, 8}, 1);
  BlackBackground();
  Player(0).x = 200.0f;
  Player(0).y = 296.0f;
  Player(1).x = 400.0f;
  Player(1).y = 300.0f;
  BattleObject glow = Entry(12, 4, 50.0f, 50.0f, 0, 0, 0.0f);
  DrawEffectEntry(glow, 0);
  EXPECT_TRUE(ShowsColour(200, 300, Faded(CellColour("ef20", 0), 53)));
  EXPECT_TRUE(ShowsColour(50, 50, 0));

  struct SheetCase {
    int32_t kind, life, angle, cell;
  };
  // Eight directions of two cells; drawn at lives 3, 2, 1.
  const SheetCase cells[] = {
      {26, 3, 64, 4}, {26, 2, 64, 4}, {26, 1, 64, 5},   {27, 3, 64, 5},
      {27, 2, 64, 5}, {27, 1, 64, 4}, {26, 3, 224, 14}, {27, 3, 224, 15},
  };
  for (const SheetCase& c : cells) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " life " << c.life);
    ClearScreen();
    BattleObject entry = Entry(c.kind, c.life, 50.0f, 50.0f, c.angle, 0, 1.0f);
    DrawEffectEntry(entry, 0);
    EXPECT_TRUE(ShowsCell(400 + 20, 300 + 20, "c_za00b", c.cell));
  }
}

// Kind 21, the sign over character 5's head, sinks onto its owner over its
// 80 lives: it fades in over the first 8, stands, and fades out over the last 16.
TEST_F(EffectDrawingTest, TheSignOverTheHeadSinksFadingInAndOut) {
  LoadBattle({0, 5}, 1);
  BlackBackground();
  Player(1).x = 300.0f;
  Player(1).y = 250.0f;
  struct SignCase {
    int32_t life, clock;
    int cell, amount;
  };
  const SignCase cases[] = {
      {80, 0, 0, 0},    {76, 4, 1, 96}, {72, 8, 2, 192}, {17, 12, 3, 192},
      {16, 16, 0, 192}, {8, 0, 0, 96},  {1, 0, 0, 12},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "life " << c.life);
    g_SceneClock = c.clock;
    ClearScreen();
    BattleObject entry = Entry(21, c.life, 50.0f, 50.0f, 0, 0, 1.0f);
    DrawEffectEntry(entry, 0);
    const int y = 250 + (80 - c.life) / 2 - 48;
    EXPECT_TRUE(ShowsColour(300, y, Faded(CellColour("ef24", c.cell), c.amount)));
  }
}

TEST_F(EffectDrawingTest, AGlowIsLargerWhileItsOwnersPowerUpRuns) {
  LoadBattle({5, 2}, 1);
  BlackBackground();
  // shot25 is 128 px: 96 px across at 0.75, 179 px at 1.4.
  for (int32_t frames : {0, 300}) {
    SCOPED_TRACE(frames);
    g_PowerUpFrames[1] = frames;
    for (int32_t kind : {14, 18}) {
      ClearScreen();
      Player(1).x = 320.0f;
      Player(1).y = 240.0f;
      const int32_t life = kind == 14 ? 24 : 0;
      BattleObject entry = Entry(kind, life, 320.0f, 240.0f, 0, 0, 1.0f);
      DrawEffectEntry(entry, 0);
      const bool shown = DrawingTest::PixelAt(320 + 70, 240) != 0;
      EXPECT_EQ(shown, frames > 0) << "kind " << kind;
      EXPECT_NE(DrawingTest::PixelAt(320, 240), 0u) << "kind " << kind;
    }
  }
}

// Kinds 19, 20 and 22 stand 2000 px above their spot to sort beneath the
// world; they are drawn on the spot.
TEST_F(EffectDrawingTest, CirclesBeneathTheWorldAreDrawnOnTheirRealSpot) {
  LoadBattle({5, 2}, 1);
  BlackBackground();
  Player(0).timer = 380;
  BattleObject deep = Entry(19, 24, 320.0f, 240.0f - 2010.0f);
  DrawEffectEntry(deep, 0);
  EXPECT_NE(DrawingTest::PixelAt(320, 240), 0u);
  ClearScreen();
  BattleObject shallow = Entry(20, 4, 320.0f, 240.0f - 2000.0f);
  DrawEffectEntry(shallow, 0);
  EXPECT_TRUE(ShowsColour(320, 240, Faded(CellColour("shot25", 0), 112)));
  ClearScreen();
  BattleObject jitter = Entry(22, 12, 320.0f, 240.0f - 2000.0f);
  DrawEffectEntry(jitter, 0);
  EXPECT_TRUE(ShowsColour(320, 240, Faded(CellColour("ef22", 0), 96)));
}

// Kind 34 shows two phases at a point 328 px ahead of its owner, where the
// owner stands now, and nothing for its last 19 lives.
TEST_F(EffectDrawingTest, TheBeamFollowsItsOwnerAndCrossFadesItsPhases) {
  LoadBattle({2, 0}, 1);
  BlackBackground();
  Player(0).x = 100.0f;
  Player(0).y = 234.0f;  // the beam point lies 6 px below the owner's line
  struct BeamCase {
    int32_t life, clock;
    Look look;
  };
  const BeamCase cases[] = {
      {60, 0, {"shot41", 1, {255}}},  // phase 0 shows only its second picture
      {60, 12, {"shot41", 1, {255}}},
      {30, 0, {"shot41", 0, {64}}},  // fading together: cell 0 and cell 1 at 64
      {19, 0, {nullptr, 0, {}}},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "life " << c.life << " clock " << c.clock);
    g_SceneClock = c.clock;
    ClearScreen();
    BattleObject entry = Entry(34, c.life, 999.0f, 999.0f, 0, 0);
    DrawEffectEntry(entry, 0);
    uint32_t expected = Expected(c.look);
    if (c.life == 30) {
      expected = Expected({"shot41", 0, {64}});
      const uint32_t other = Expected({"shot41", 1, {64}});
      uint32_t sum = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        sum |= std::min<uint32_t>(((expected >> shift) & 0xFF) + ((other >> shift) & 0xFF), 255)
               << shift;
      }
      expected = sum;
    }
    EXPECT_TRUE(ShowsSum(428, 240, expected, 2));
  }
}

TEST_F(EffectDrawingTest, TheEmittersBandIsALineThatWidensWhileItFires) {
  LoadBattle({8, 2}, 1);
  BlackBackground();
  struct BandCase {
    int32_t life;
    int32_t halfWidth;  // 0: a line
  };
  const BandCase cases[] = {{300, 0}, {261, 0}, {250, 6}, {240, 12}, {30, 12}};
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.life);
    ClearScreen();
    // From (20, 240) rightward along angle 0.
    BattleObject entry = Entry(48, c.life, 20.0f, 240.0f, 0);
    DrawEffectEntry(entry, 0);
    EXPECT_TRUE(DrawingTest::PixelAt(300, 239) != 0 || DrawingTest::PixelAt(300, 240) != 0);
    EXPECT_EQ(DrawingTest::PixelAt(300, 240 + 4) != 0, c.halfWidth >= 6);
    EXPECT_EQ(DrawingTest::PixelAt(300, 240 + 9) != 0, c.halfWidth >= 12);
    EXPECT_EQ(DrawingTest::PixelAt(10, 240), 0u);  // it starts at the emitter
  }
}

TEST_F(EffectDrawingTest, ARotatedQuadLaysTheImagesWidthAlongTheAngle) {
  LoadBattle({0, 2}, 1);
  BlackBackground();
  SetBlendMode(BLEND_NONE, 255);
  const int32_t image = g_GraphicSlots[SHEET_EF14][0];
  for (int32_t angle : {0, 64, 32}) {
    SCOPED_TRACE(angle);
    ClearScreen();
    DrawRotatedQuad(320.0f, 240.0f, 200.0f, 20.0f, angle, image);
    EXPECT_NE(DrawingTest::PixelAt(320, 240), 0u);
    EXPECT_EQ(DrawingTest::PixelAt(320 + 90, 240) != 0, angle == 0);
    EXPECT_EQ(DrawingTest::PixelAt(320, 240 - 90) != 0, angle == 64);
    EXPECT_EQ(DrawingTest::PixelAt(320 + 63, 240 - 63) != 0, angle == 32);
  }
}

// The foreground band runs across the whole screen and narrows from 256 to
// 16 px over its 16 lives; the step ends with the blend reset.
TEST_F(EffectDrawingTest, TheForegroundBandNarrowsAcrossTheWholeScreen) {
  LoadBattle({4, 2}, 1);
  BlackBackground();
  struct BandCase {
    int32_t life;
    bool at100;  // 100 px off its axis
  };
  for (const BandCase& c : {BandCase{16, true}, BandCase{4, false}}) {
    SCOPED_TRACE(c.life);
    ClearScreen();
    g_ForegroundEffectCount = 2;
    g_ForegroundEffects[0] = EffectRecord{};
    g_ForegroundEffects[0].kind = 1;  // only kind 71 is drawn here
    g_ForegroundEffects[1] = EffectRecord{};
    g_ForegroundEffects[1].kind = 71;
    g_ForegroundEffects[1].x = 320.0f;
    g_ForegroundEffects[1].y = 240.0f;
    g_ForegroundEffects[1].life = c.life;
    g_ForegroundEffects[1].angle = 0;
    DrawForegroundEffects(0);
    EXPECT_NE(DrawingTest::PixelAt(5, 240), 0u);
    EXPECT_NE(DrawingTest::PixelAt(635, 240), 0u);
    EXPECT_EQ(DrawingTest::PixelAt(320, 240 + 100) != 0, c.at100);
  }
  g_ForegroundEffectCount = 0;
}

}  // namespace
