// The overlays over the whole arena read back from the screen: knock-out
// bursts, spell declarations and panels, the freeze screens, the
// special-attack cut-in and the screen flash.
#include "battle/draw/battle_overlays.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/battle_driver.h"
#include "battle/draw/battle_renderer.h"
#include "battle/draw/battle_sheets.h"
#include "battle/draw/drawing_fixture.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "platform/kit.h"

namespace {

uint32_t Grey(int level) {
  const uint32_t v = static_cast<uint32_t>(level);
  return v << 16 | v << 8 | v;
}

void Paint(uint32_t rgb) {
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, PackScreenColor(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF), 1);
}

class OverlaysTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    LoadBattle({0, 1, 3, 5}, 1);
    BlackBackground();
  }
};

TEST_F(OverlaysTest, AKnockOutBurstShowsOnlyWhileItsTimerRunsFrom119To73) {
  BattleObject& p = Player(0);
  p.state = STATE_KO_BURST;
  p.x = 200.0f;
  p.y = 192.0f;  // drawn 8 px lower
  for (int k = 0; k < KO_PARTICLES; ++k) {
    g_KoParticleX[0][k] = -500.0f;
    g_KoParticleY[0][k] = 0.0f;
  }
  g_KoParticleX[0][5] = 600.0f;  // clear of the burst even at its largest
  g_KoParticleY[0][5] = 432.0f;
  struct Case {
    int32_t timer;
    int amount;  // 0: nothing drawn
    int particleCell;
  };
  const Case cases[] = {{120, 0, 0}, {119, 249, 0}, {100, 148, 5}, {73, 5, 11}, {72, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    p.timer = c.timer;
    ClearScreen();
    DrawKoBursts(0);
    const uint32_t burst = c.amount == 0 ? 0 : Faded(CellColour("ef03", 0), c.amount);
    const uint32_t particle =
        c.amount == 0 ? 0 : Faded(CellColour("ef10", c.particleCell), c.amount);
    EXPECT_TRUE(ShowsColour(200, 200, burst));
    EXPECT_TRUE(ShowsColour(600, 440, particle));
  }
}

TEST_F(OverlaysTest, AFlashFadesOutOneStepPerDrawnFrame) {
  g_FlashTimer = 6;
  g_FlashLength = 6;
  for (int level : {255, 212, 170, 127, 85, 42, 0}) {
    SCOPED_TRACE(level);
    ClearScreen();
    DrawScreenFlash(0);
    EXPECT_TRUE(ShowsColour(10, 470, Grey(level)));
  }
  EXPECT_EQ(g_FlashTimer, 0);
}

TEST_F(OverlaysTest, ANegativeFlashDarkensAndCountsBackUp) {
  struct Case {
    int32_t timer, length;
    int kept;  // of 200 grey
  };
  // -4 of -8 darkens to half; a negative timer with a non-negative length
  // is full black.
  const Case cases[] = {{-4, -8, 101}, {-3, 0, 0}, {-3, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " of " << c.length);
    g_FlashTimer = c.timer;
    g_FlashLength = c.length;
    Paint(Grey(200));
    DrawScreenFlash(0);
    EXPECT_TRUE(ShowsColour(320, 240, Grey(c.kept)));
    EXPECT_EQ(g_FlashTimer, c.timer + 1);
  }
}

// A flash started without a length must not divide by zero: it shows full.
TEST_F(OverlaysTest, AFlashWithoutALengthShowsFullWhite) {
  g_FlashTimer = 2;
  g_FlashLength = 0;
  ClearScreen();
  DrawScreenFlash(0);
  EXPECT_TRUE(ShowsColour(320, 240, 0xFFFFFF));
  EXPECT_EQ(g_FlashTimer, 1);
}

// In the frame the flash comes after the declarations and the freeze
// screens and before the head-up display: it lights or darkens what they
// drew, and the display's frame stands over it.
TEST_F(OverlaysTest, TheFlashLiesOverTheDeclarationsAndFreezeScreensAndUnderTheDisplay) {
  // Character 3's freeze keeps only the red of the arena; a white flash
  // after it lightens all three channels, one before it would be lost in
  // the green and blue.
  BattleObject& redFreeze = Player(2);
  redFreeze.state = STATE_SPELL_CARD;
  redFreeze.timer = 239;
  g_SpellVariant[2] = 1;
  g_FreezeTimer = 30;
  g_FlashTimer = 1;
  g_FlashLength = 2;
  Paint(0x80C040);  // the arena, its background left out
  ASSERT_TRUE(DrawBattlePicture(0));
  EXPECT_TRUE(ShowsColour(320, 240, 0xFF7F7F));
  redFreeze.state = STATE_IDLE;

  // A declaration's full-screen picture, then a black flash over it.
  BattleObject& declaring = Player(0);
  declaring.state = STATE_SPELL_CARD;
  declaring.timer = 9999;
  declaring.x = -2000.0f;  // its burst and ring off the screen
  const uint32_t declaration = Faded(CellColour("ef12", 0), 127);
  g_FlashTimer = 0;
  ClearScreen();
  ASSERT_TRUE(DrawBattlePicture(0));
  ASSERT_TRUE(ShowsColour(500, 240, declaration)) << "the declaration alone";
  g_FlashTimer = -1;
  g_FlashLength = 0;
  ClearScreen();
  ASSERT_TRUE(DrawBattlePicture(0));
  EXPECT_TRUE(ShowsColour(500, 240, 0));
  declaring.state = STATE_IDLE;

  // A full white flash whitens the arena but not the display's frame.
  g_FreezeTimer = 0;
  g_FlashTimer = 1;
  g_FlashLength = 1;
  ClearScreen();
  ASSERT_TRUE(DrawBattlePicture(0));
  EXPECT_TRUE(ShowsColour(320, 240, 0xFFFFFF));
  EXPECT_TRUE(ShowsCell(15, 240, "fram", 0));
}

class CutInPictureTest : public OverlaysTest {
 protected:
  void StartCutIn(int32_t t) {
    g_FreezeTimer = t;
    g_CutInTimer = t;
    g_CutInAttacker = 0;
    g_CutInVictim = 1;
    Player(0).x = 200.0f;
    Player(0).y = 300.0f;
    Player(1).x = 450.0f;
    Player(1).y = 300.0f;
  }
};

TEST_F(CutInPictureTest, TheArenaTurnsRedUnderTwoBlackSilhouettes) {
  StartCutIn(200);
  Paint(0xFFFFFF);
  DrawFreezeScreens(0);
  EXPECT_TRUE(ShowsColour(320, 470, 0xFF0000));
  EXPECT_TRUE(ShowsColour(200 + 20, 300 + 20, 0));
  EXPECT_TRUE(ShowsColour(450 + 20, 300 + 20, 0));
}

// Letter i starts at 252 - 24 i: it zooms in and fades in over 8 frames,
// then stands opaque; the right column holds letters 0-3, the left 4-6.
TEST_F(CutInPictureTest, TheLettersComeInOneByOne) {
  struct Case {
    int32_t t;
    int letter;
    int x, y;
    int amount;  // -1: not drawn
  };
  const Case cases[] = {
      {260, 0, 520, 64, -1},  {259, 0, 520, 64, 0},    {252, 0, 520, 64, 223},
      {251, 0, 520, 64, 255}, {229, 1, 520, 144, 191}, {227, 1, 520, 144, 255},
      {116, 6, 120, 384, -1}, {108, 6, 120, 384, 223}, {60, 4, 120, 224, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " letter " << c.letter);
    StartCutIn(c.t);
    ClearScreen();
    DrawFreezeScreens(0);
    // The letter's colour over the deep red the cut-in lays first.
    const uint32_t red = DrawingTest::PixelAt(320, 470);
    const uint32_t letter = CellColour("font10", c.letter);
    uint32_t expected = red;
    if (c.amount >= 0) {
      expected = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int r = static_cast<int>(red >> shift & 0xFF);
        const int l = static_cast<int>(letter >> shift & 0xFF);
        expected |= static_cast<uint32_t>((r * (255 - c.amount) + l * c.amount) / 255) << shift;
      }
    }
    const uint32_t seen = DrawingTest::PixelAt(c.x + 20, c.y + 20);
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_LE(std::abs(static_cast<int>(seen >> shift & 0xFF) -
                         static_cast<int>(expected >> shift & 0xFF)),
                2)
          << NameOfColour(seen) << " for " << NameOfColour(expected);
    }
  }
}

TEST_F(CutInPictureTest, TheCutInFadesToWhiteAndShowsNothingWithoutItsFreeze) {
  StartCutIn(1);
  ClearScreen();
  DrawFreezeScreens(0);
  const uint32_t seen = DrawingTest::PixelAt(320, 470);
  EXPECT_GE(seen & 0xFF, 0xF5u) << NameOfColour(seen);  // 249 of white over red

  g_FreezeTimer = 0;
  g_CutInTimer = 100;
  ClearScreen();
  DrawFreezeScreens(0);
  EXPECT_TRUE(ShowsColour(320, 470, 0));
}

TEST_F(OverlaysTest, Character3sFreezeKeepsOnlyTheRedOfThePicture) {
  BattleObject& p = Player(2);
  p.state = STATE_SPELL_CARD;
  g_SpellVariant[2] = 1;
  g_FreezeTimer = 30;
  for (int32_t timer : {239, 238}) {
    SCOPED_TRACE(timer);
    p.timer = timer;
    Paint(0x80C040);
    DrawFreezeScreens(0);
    EXPECT_TRUE(ShowsColour(320, 240, timer == 239 ? 0x800000 : 0x80C040));
  }
}

TEST_F(OverlaysTest, Character5sStoppedTimeShowsTheFighterAloneOnBlack) {
  BattleObject& p = Player(3);
  p.state = STATE_SPELL_CARD;
  p.timer = 123;
  p.noMoveFlag = 1;
  g_SpellVariant[3] = 1;
  g_FreezeTimer = 100;
  Paint(0xFFFFFF);
  DrawFreezeScreens(0);
  EXPECT_TRUE(ShowsColour(5, 5, 0));
  EXPECT_TRUE(ShowsCell(320 + 20, 230 + 20, "c_po00", 337));
}

// The panel stays up through the whole spell card: the lower row for
// slots 2 and 3, the right side for odd slots.
TEST_F(OverlaysTest, TheSpellPanelStandsInItsSlotsCorner) {
  // A point of font02s that no other part of the panel covers.
  struct Case {
    int32_t slot;
    int x, y;
  };
  const Case cases[] = {{0, 214, 50}, {1, 574, 50}, {2, 214, 425}, {3, 574, 425}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ResetBattle();
    LoadBattle({0, 1, 3, 5}, 1);
    BlackBackground();
    Player(c.slot).state = STATE_SPELL_CARD;
    Player(c.slot).timer = 100;
    DrawSpellDeclarations(0);
    EXPECT_TRUE(ShowsCell(c.x, c.y, "font02s", 0));
    for (int32_t other = 0; other < 4; ++other) {
      if (other == c.slot) continue;
      const Case& o = cases[other];
      EXPECT_FALSE(ShowsCell(o.x, o.y, "font02s", 0)) << "slot " << other;
    }
  }
  ClearScreen();
  ResetBattle();
  LoadBattle({0, 1, 3, 5}, 1);
  BlackBackground();
  DrawSpellDeclarations(0);
  EXPECT_TRUE(ShowsColour(214, 50, 0)) << "no panel without a spell card";
}

// The declaration's portrait slides in from the slot's own side, stands,
// then swells as it fades out over the last ten frames of the freeze.
TEST_F(OverlaysTest, TheDeclarationsPortraitSlidesInFromItsSideAndFadesOut) {
  DeleteImage(g_GraphicSlots[SHEET_EF12][0], 0);  // the full-screen picture
  DeleteImage(g_GraphicSlots[SHEET_EF18][0], 0);
  for (int32_t s : {0, 1}) {
    Player(s).state = STATE_SPELL_CARD;
    Player(s).timer = 9999;
    Player(s).x = -2000.0f;  // its burst and ring off the screen even at their largest
  }
  g_PowerUpFrames[1] = 500;  // slot 1 declares a power-up
  struct Case {
    int32_t freeze;
    int left, right;  // where only slot 0's, only slot 1's portrait lies
    int amount;
  };
  // Slot 0 (character 0, spell card: cell 1) comes from the left, slot 1
  // (character 1, power-up: cell 6) from the right; both are 360 px wide.
  const Case cases[] = {
      {50, 100, 600, 96},   // reaching from the edges to x 177 and 463
      {20, 217, 423, 192},  // standing at 217 and 423
      {10, 100, 500, 192},  // at 227 and 413, about to fade
      {8, 100, 600, 153},   // 1.2 times as large
      {1, 40, 600, 19},     // all but gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeze);
    g_FreezeTimer = c.freeze;
    ClearScreen();
    DrawSpellDeclarations(0);
    EXPECT_TRUE(ShowsColour(c.left, 240, Faded(CellColour("b_ka", 1), c.amount)));
    EXPECT_TRUE(ShowsColour(c.right, 240, Faded(CellColour("b_te", 6), c.amount)));
  }
  g_FreezeTimer = 50;
  ClearScreen();
  DrawSpellDeclarations(0);
  EXPECT_TRUE(ShowsColour(320, 240, 0)) << "the two have not met yet";
}

}  // namespace
