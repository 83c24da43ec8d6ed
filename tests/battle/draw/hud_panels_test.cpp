// The head-up display: the frame, each player's panel in its corner (face,
// name plate, spell stock, hit-point bar, gauge, win stars), the round time,
// and the slide of the whole display during story sequences.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/draw/drawing_fixture.h"
#include "battle/draw/hud.h"
#include "battle/draw/hud_fixture.h"
#include "core/digits.h"
#include "core/loop_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

constexpr uint32_t kBackground = 0x406080;

class HudPanelsTest : public HudTest {
 protected:
  void Draw() {
    PaintScreen(kBackground);
    DrawHeadUpDisplay(0);
  }
  // The HUD frame's colour at x (its left half is cell 0, its right half cell 1).
  static uint32_t Frame(int x) { return SheetColor("fram", x < 320 ? 0 : 1); }
};

TEST_F(HudPanelsTest, HitPointBarsFillTwoLayersOf242PixelsPer175HitPoints) {
  LoadBattleArt({0, 2});
  struct Case {
    int32_t hp;
    int lower;  // width of the lower layer (cell 1), 0 for none
    int upper;  // width of the upper layer (cell 0), 0 for none
  };
  const Case cases[] = {
      {350, 242, 241}, {176, 242, 1}, {175, 241, 0}, {174, 240, 0},
      {81, 112, 0},    {1, 1, 0},     {0, 0, 0},     {-30, 0, 0},
  };
  const uint32_t lower = SheetColor("gauge2", 1);
  const uint32_t upper = SheetColor("gauge2", 0);
  constexpr int kRow = 3 + 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    Player(0).hp = Player(1).hp = c.hp;
    Draw();
    // Slot 0 grows right from x 70; slot 1 grows left from x 570, mirrored.
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(side == 0 ? "left" : "right");
      auto at = [side](int i) { return side == 0 ? 70 + i : 569 - i; };
      if (c.upper > 0) {
        EXPECT_EQ(Pixel(at(c.upper - 1), kRow), upper);
        EXPECT_EQ(Pixel(at(c.upper), kRow), lower);
      }
      if (c.lower > 0) {
        EXPECT_EQ(Pixel(at(c.lower - 1), kRow), lower);
      }
      EXPECT_EQ(Pixel(at(c.lower), kRow), Frame(at(c.lower)));
    }
  }
}

TEST_F(HudPanelsTest, ABarOf80HitPointsOrLessBlinksTwoFramesOnTwoOff) {
  LoadBattleArt({0, 2});
  struct Case {
    int32_t hp;
    int32_t frameCounter;
    bool shown;
  };
  const Case cases[] = {{80, 0, true},  {80, 1, true}, {80, 2, false}, {80, 3, false},
                        {80, 4, true},  {81, 2, true}, {20, 7, false}, {20, -2, false},
                        {200, 2, true}, {176, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " hp at frame " << c.frameCounter);
    Player(0).hp = c.hp;
    g_FrameCounter = c.frameCounter;
    Draw();
    EXPECT_EQ(Pixel(70, 9) != Frame(70), c.shown);
  }
}

TEST_F(HudPanelsTest, TheGaugeGrowsDownInTheTopRowAndUpInTheBottomRowAndStaysInItsPicture) {
  LoadBattleArt({0, 2, 3, 5});
  struct Case {
    float gauge;
    int height;
  };
  const Case cases[] = {
      {700.0f, 135},
      {702.0f, 136},
      {350.0f, 67},
      {1.0f, 0},
      {0.0f, 0},
      // Past either end the gauge keeps to its 136 drawable rows.
      {780.0f, 136},
      {5000.0f, 136},
      {-40.0f, 0},
  };
  const uint32_t gauge = SheetColor("gauge1", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    for (int32_t s = 0; s < 4; ++s) Player(s).gauge = c.gauge;
    Draw();
    // Columns 2..10 on the left, 629..637 on the right.
    for (int x : {8, 635}) {
      SCOPED_TRACE(x);
      if (c.height > 0) {
        EXPECT_EQ(Pixel(x, 96), gauge);
        EXPECT_EQ(Pixel(x, 96 + c.height - 1), gauge);
        EXPECT_EQ(Pixel(x, 382), gauge);
        EXPECT_EQ(Pixel(x, 383 - c.height), gauge);
      }
      EXPECT_EQ(Pixel(x, 96 + c.height), Frame(x));
      EXPECT_EQ(Pixel(x, 382 - c.height), Frame(x));
    }
  }
}

TEST_F(HudPanelsTest, FacesShowTheStateTheRoundWinAndThePowerUpAndMirrorOnTheRight) {
  LoadBattleArt({0, 2, 3, 5});
  struct Case {
    int32_t slot;
    int32_t state;
    bool wonRound;
    bool powerUp;
    int cell;  // before the bottom row's 12
    bool grey;
  };
  const Case cases[] = {
      {0, STATE_IDLE, false, false, 0, false},
      {0, STATE_SPELL_CARD, false, false, 2, false},
      {1, STATE_HIT_SLIDE, false, false, 1, false},
      {1, STATE_KNOCKDOWN, false, true, 9, false},
      {2, 12, false, false, 0, false},
      {2, STATE_KO_BURST, false, false, 1, true},
      {3, STATE_GHOST_ATTACK_FOLLOW_THROUGH, false, false, 1, true},
      {3, STATE_GHOST_WALK, true, false, 3, true},
      {0, STATE_SPELL_CARD, true, false, 3, false},
      {0, STATE_IDLE, false, true, 0, false},  // character 0 has no power-up faces
      {1, STATE_IDLE, true, true, 11, false},
      {3, STATE_SPELL_CARD, false, true, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " state " << c.state);
    for (int32_t s = 0; s < 4; ++s) {
      Player(s).state = c.state;
      g_RoundWins[s] = c.wonRound ? 2 : 1;
      g_RoundStartWins[s] = 1;
      g_PowerUpFrames[s] = c.powerUp ? 300 : 0;
    }
    Draw();
    const int row = c.slot / 2;
    const bool left = c.slot % 2 == 0;
    // The cell by its plain colour at the stand-in probe pixel (62, 46),
    // which a mirrored face shows at (1, 46): the same colour either way.
    const int x = left ? 1 + 62 : 575 + 1;
    const int y = 1 + 430 * row + 46;
    uint32_t face = FaceColor(Player(c.slot).characterId, c.cell + 12 * row);
    if (c.grey) face = Tinted(face, 128);
    EXPECT_EQ(Pixel(x, y), face);
    // The cell number stands in the face's top-left corner, so a mirrored
    // face shows it top right. Only the face's top 16 rows are read: the
    // right-hand name plates cover its middle.
    const int centreX = (left ? 1 : 575) + 32;
    EXPECT_EQ(MarkedCorner(centreX, 1 + 430 * row + 8, 32, 8), left ? TOP_LEFT : TOP_RIGHT)
        << (left ? "the number top left" : "mirrored: the number top right");
  }
}

TEST_F(HudPanelsTest, NamePlatesSpellStockAndWinStarsSitInTheirCorners) {
  LoadBattleArt({2, 5, 7, 3});
  g_SpellStock[0] = 200.0f;
  g_SpellStock[1] = 100.0f;
  g_SpellStock[2] = 150.0f;
  g_SpellStock[3] = 99.9f;
  g_RoundWins[0] = 2;
  g_RoundWins[3] = 3;
  g_SceneClock = 40;
  Draw();

  // Name plates start with a keyed border column; the right side's start
  // depends on the character.
  const struct {
    int x, y;
    int32_t character;
  } plates[] = {{68, 16, 2}, {443 + 82, 16, 5}, {443 + 43, 454, 3}};
  for (const auto& plate : plates) {
    SCOPED_TRACE(plate.character);
    EXPECT_EQ(Pixel(plate.x, plate.y + 10), Frame(plate.x));
    EXPECT_EQ(Pixel(plate.x + 1, plate.y + 10), SheetColor("names", plate.character));
    EXPECT_EQ(Pixel(plate.x + 60, plate.y + 10), SheetColor("names", plate.character));
  }
  EXPECT_EQ(Pixel(69, 464), Frame(69)) << "character 7 has no name plate";

  // Spell stock: one symbol from 100, a second from 200.
  EXPECT_EQ(Pixel(2, 60), SheetColor("symbol", 2));
  EXPECT_EQ(Pixel(2, 85), SheetColor("symbol", 2));
  EXPECT_EQ(Pixel(630, 60), SheetColor("symbol", 5));
  EXPECT_EQ(Pixel(630, 85), Frame(630)) << "100 is one symbol";
  EXPECT_EQ(Pixel(2, 418), SheetColor("symbol", 7));
  EXPECT_EQ(Pixel(2, 398), Frame(2));
  EXPECT_EQ(Pixel(630, 418), Frame(630)) << "99.9 is no symbol yet";

  // Win stars, added over the frame at their centres; the bottom row climbs.
  const uint32_t star = SheetColor("shot15", 0);
  for (int k = 0; k < 2; ++k) {
    const int x = 28 - 6 * k;
    const int y = 58 + 12 * k;
    EXPECT_EQ(Pixel(x, y), Blend(Frame(x), BLEND_ADD, 255, star)) << k;
  }
  for (int k = 0; k < 3; ++k) {
    const int x = 612 + 6 * k;
    const int y = 422 - 12 * k;
    EXPECT_EQ(Pixel(x, y), Blend(Frame(x), BLEND_ADD, 255, star)) << k;
  }
  EXPECT_EQ(Pixel(630, 386), Frame(630)) << "slot 3 has three stars";
  EXPECT_EQ(Pixel(612, 58), Frame(612)) << "slot 1 has none";
}

TEST_F(HudPanelsTest, TheRoundTimeShowsWholeSecondsEndingAtTheMiddle) {
  LoadBattleArt({0, 2});
  LoadDigitStrips();
  struct Case {
    int32_t timeLeft;
    int tens;  // -1 for none
    int units;
  };
  const Case cases[] = {{6000, 6, 0}, {5999, 5, 9}, {9900, 9, 9}, {99, -1, 0}, {1, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    g_TimeLeft = c.timeLeft;
    Draw();
    // A digit cell's colour marks its top-left pixel.
    EXPECT_EQ(Pixel(320, 1), SheetColor("font00", c.units));
    if (c.tens >= 0) {
      EXPECT_EQ(Pixel(308, 1), SheetColor("font00", c.tens));
    } else {
      EXPECT_NE(Pixel(308, 1), SheetColor("font00", 0));
    }
  }
}

TEST_F(HudPanelsTest, StorySequencesSlideTheDisplayOffTheScreenEdges) {
  LoadBattleArt({0, 2});
  g_StoryMode = 1;
  struct Case {
    int32_t stage;
    int32_t phase;
    int32_t fade;
    int offset;
  };
  const Case cases[] = {
      {1, 0, 0, 0},     {1, 121, 32, 64}, {1, 121, 20, 16}, {1, 121, 17, 4},  {1, 121, 16, 0},
      {1, 121, 1, 0},   {1, 121, 0, 64},  {1, 100, 20, 64}, {3, 2, 0, 64},    {2, 100, 32, 0},
      {2, 100, 20, 48}, {2, 100, 16, 64}, {2, 121, 20, 64}, {0, 100, 20, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "stage " << c.stage << " phase " << c.phase << " fade " << c.fade);
    g_StoryStage = c.stage;
    g_StoryPhase = c.phase;
    g_StoryFade = c.fade;
    Draw();
    // The frame's left half ends in a keyed border column at x 319 - o, in
    // its top band below the panels.
    EXPECT_EQ(Pixel(318 - c.offset, 30), SheetColor("fram", 0));
    EXPECT_EQ(Pixel(319 - c.offset, 30), kBackground);
    // The right half starts with one at x 320 + o.
    EXPECT_EQ(Pixel(320 + c.offset, 30), kBackground);
    EXPECT_EQ(Pixel(321 + c.offset, 30), SheetColor("fram", 1));
  }
}

}  // namespace
