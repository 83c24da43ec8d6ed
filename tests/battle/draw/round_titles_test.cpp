// The round intro, the round end and the cross-fade between rounds, frame by
// frame on stand-in sheets.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_fixture.h"
#include "battle/draw/hud.h"
#include "battle/draw/hud_fixture.h"
#include "core/loop_state.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/render_state.h"

namespace {

constexpr uint32_t kBackground = 0xC89664;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
// Horizontal centres of the four title letters, 74 px apart; tests read the letters at these x or
// 30 px to their right.
constexpr int kCentres[] = {210, 284, 358, 432};

class RoundTitlesTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    LoadBattleArt({0, 2});
    // Out of the way of the titles, the band and the swirl.
    Player(0).x = 60;
    Player(1).x = 580;
    Player(0).y = Player(1).y = 400;
  }

  // Repaints the whole screen first, so each frame is checked on its own; the label test passes d
  // as 10 and expects the labels lifted by it.
  void DrawIntroAt(int32_t clock, int32_t d = 0, uint32_t background = kBackground) {
    PaintScreen(background);
    g_RoundClock = clock;
    DrawRoundIntro(d);
  }

  // The cases show freeze driving the flash and the title spin, then roundEnd driving the hold and
  // the fade.
  void DrawEndAt(int32_t freeze, int32_t roundEnd) {
    PaintScreen(kBackground);
    g_FreezeTimer = freeze;
    g_RoundEndTimer = roundEnd;
    DrawRoundEnd(0);
  }

  // What lies under the letters from clock 60 to 179: the band, then the swirl.
  static uint32_t UnderTheTitle() {
    // The band multiplies the background by red, then the swirl goes over it at alpha 192, its
    // full amount from clock 60.
    return Blend(Blend(kBackground, BLEND_MULTIPLY, 255, kRed), BLEND_ALPHA, 192,
                 SheetColor("ef07", 0));
  }

  // The cell of the title sheet seen at x, y over `under`, or -1 for none.
  static int LetterAt(int x, int y, uint32_t under) {
    // Tries each of the 18 title cells as a letter blended at 128 over `under`; a pixel that
    // matches none must be `under` itself, else the EXPECT fails and -1 is still returned.
    for (int cell = 0; cell < 18; ++cell) {
      if (Pixel(x, y) == Blend(under, BLEND_ALPHA, 128, SheetColor("ready02", cell))) return cell;
    }
    EXPECT_EQ(Pixel(x, y), under) << "neither a letter nor what lies under it at " << x;
    return -1;
  }
};

// The drawing state a section leaves must not leak into the next one.
void ExpectPlainDrawingState() {
  kit::BlendParams blend;
  // Reads the blend a picture would now be drawn with; a section must leave plain alpha at 255
  // with smooth scaling off.
  ASSERT_TRUE(kit::PictureBlend(true, &blend));
  EXPECT_EQ(blend.mode, BLEND_ALPHA);
  EXPECT_EQ(blend.amount, 255u);
  EXPECT_FALSE(kit::SmoothScaling());
}

TEST_F(RoundTitlesTest, PlayerLabelsRampUpEveryThirtyFramesAboveTheShakenPlayers) {
  struct Case {
    int32_t clock;
    int amount;
  };
  // The amount climbs within each 30-frame period and starts over at 0 on clock 30; clock 45, 15
  // frames into the second period, gives 131.
  const Case cases[] = {{0, 0}, {1, 8}, {28, 246}, {29, 254}, {30, 0}, {45, 131}};
  // Every channel at least 128 away from the label's, so that 254 and 255
  // come out different.
  const uint32_t label = SheetColor("p_num", 0);
  uint32_t background = 0;
  // A channel of the background becomes 0xFF where the label's is below 128 and stays 0 otherwise:
  // a label channel of 0x40 gets 0xFF, and one of 0xC0 gets 0x00.
  for (int shift = 0; shift < 24; shift += 8) {
    if (((label >> shift) & 0xFF) < 128) background |= 0xFFu << shift;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    DrawIntroAt(c.clock, 10, background);
    // Labels centred 30 px above the player, lifted by the shake like the world.
    EXPECT_EQ(Pixel(80, 358), Blend(background, BLEND_ALPHA, c.amount, label));
    EXPECT_EQ(Pixel(600, 358), Blend(background, BLEND_ALPHA, c.amount, SheetColor("p_num", 1)));
  }
}

TEST_F(RoundTitlesTest, TheRedBandOpensFromTheMiddleHoldsAndClosesAgain) {
  struct Case {
    int32_t clock;
    int top, bottom;  // 0, 0 for no band
  };
  // The band opens 2 px each way per frame from row 240 at clock 40 (clock 52: 24 rows out,
  // 216..264), stops at 190..290 by clock 65, holds through 255, then closes 2 px each way per
  // frame (clock 260: 200..280).
  const Case cases[] = {
      {39, 0, 0},      {40, 240, 240},  {52, 216, 264},  {64, 192, 288},  {65, 190, 290},
      {220, 190, 290}, {254, 190, 290}, {255, 190, 290}, {260, 200, 280}, {264, 208, 272},
  };
  // Column 5 has nothing but the band over it, so inside the band the pixel is the background
  // multiplied by red.
  const uint32_t redOnly = Blend(kBackground, BLEND_MULTIPLY, 255, kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    DrawIntroAt(c.clock);
    // Equal top and bottom mean no band, so the middle row must be untouched.
    if (c.top == c.bottom) {
      EXPECT_EQ(Pixel(5, 240), kBackground);
      continue;
    }
    EXPECT_EQ(Pixel(5, c.top - 1), kBackground);
    EXPECT_EQ(Pixel(5, c.top), redOnly);
    EXPECT_EQ(Pixel(5, c.bottom - 1), redOnly);
    EXPECT_EQ(Pixel(5, c.bottom), kBackground);
  }
}

TEST_F(RoundTitlesTest, TheSwirlFadesInThenBlowsUpOverTheLastFifteenFrames) {
  struct Case {
    int32_t clock;
    int amount;
  };
  // The amount is (clock - 30) * 192 / 30, truncated: clock 59 gives 29 * 6.4 = 185.6, so 185, and
  // from 60 it holds at 192.
  const Case cases[] = {{30, 0}, {31, 6}, {45, 96}, {59, 185}, {60, 192}, {70, 192}};
  const uint32_t swirl = SheetColor("ef07", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    DrawIntroAt(c.clock);
    // From clock 40 the band lies under the centre, so the swirl blends over the red-multiplied
    // background.
    const uint32_t under =
        c.clock >= 40 ? Blend(kBackground, BLEND_MULTIPLY, 255, kRed) : kBackground;
    EXPECT_EQ(Pixel(320, 240), Blend(under, BLEND_ALPHA, c.amount, swirl));
  }
  // The corner stays plain at clock 264; by 279, fifteen frames on, the grown swirl covers it at
  // 192.
  DrawIntroAt(264);
  EXPECT_EQ(Pixel(5, 5), kBackground);
  DrawIntroAt(279);
  EXPECT_EQ(Pixel(5, 5), Blend(kBackground, BLEND_ALPHA, 192, swirl));
}

TEST_F(RoundTitlesTest, TheRoundTitleNamesTheRoundAndLongMatchesKeepToItsSheet) {
  struct Case {
    int32_t round;
    int first, second;
  };
  // Rounds 0 to 8 show cell 0 then cell round + 1; from round 9 on, the pair is always cells 10
  // and 11, so rounds past the sheet's cells keep to it.
  const Case cases[] = {
      {0, 0, 1},    {3, 0, 4},    {8, 0, 9},    {9, 10, 11},
      {10, 10, 11}, {16, 10, 11}, {17, 10, 11}, {250, 10, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    g_RoundNumber = c.round;
    DrawIntroAt(120);
    // Cells 12 and 13 are the last two letters for every round.
    const int shown[] = {c.first, c.second, 12, 13};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(LetterAt(kCentres[i] + 30, 270, UnderTheTitle()), shown[i]);
  }
}

TEST_F(RoundTitlesTest, TheRoundTitleLettersEnterOneByOneSettleAndSqueezeOut) {
  enum Look { kNone, kLarge, kSettled, kSqueezed };
  struct Case {
    int32_t clock;
    Look letters[4];
  };
  // Letter 0 enters large at clock 71 and letter 1 at 79; all four are settled by 102 and stay so
  // through 169, are squeezed at 175 and gone by 180.
  const Case cases[] = {
      {70, {kNone, kNone, kNone, kNone}},
      {71, {kLarge, kNone, kNone, kNone}},
      {77, {kSettled, kNone, kNone, kNone}},  // scale 1.04 reaches no further than 1.0 here
      {79, {kSettled, kLarge, kNone, kNone}},
      {102, {kSettled, kSettled, kSettled, kSettled}},
      {169, {kSettled, kSettled, kSettled, kSettled}},
      {175, {kSqueezed, kSqueezed, kSqueezed, kSqueezed}},
      {180, {kNone, kNone, kNone, kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    DrawIntroAt(c.clock);
    const uint32_t under = UnderTheTitle();
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const int x = kCentres[i];
      // These are the same cells that round 0 shows in the previous test.
      const int cell = i == 0 ? 0 : i == 1 ? 1 : 10 + i;
      const Look look = c.letters[i];
      // Only the entering scale reaches 40 px below the middle line; the
      // squeeze at clock 175 keeps to rows 223..258.
      EXPECT_EQ(LetterAt(x, 280, under), look == kLarge ? cell : -1);
      EXPECT_EQ(LetterAt(x, 270, under), look == kLarge || look == kSettled ? cell : -1);
      EXPECT_EQ(LetterAt(x, 255, under), look == kNone ? -1 : cell);
      if (look == kSqueezed) {
        // The letter shows at row 255, but row 262 must be clear.
        EXPECT_EQ(LetterAt(x, 262, under), -1);
      }
    }
  }
}

TEST_F(RoundTitlesTest, TheReadyTitleUnfoldsStandsAndSpinsAwayFading) {
  const uint32_t band = Blend(kBackground, BLEND_MULTIPLY, 255, kRed);
  // Under the ready title lie the band and then the swirl at 192.
  const uint32_t swirl = Blend(band, BLEND_ALPHA, 192, SheetColor("ef07", 0));

  DrawIntroAt(185);  // unfolded to rows 222..258, over the ready burst
  // At clock 185 the ef05 burst is added over the swirl, so the letters are compared against that.
  const uint32_t burst = Blend(swirl, BLEND_ADD, 255, SheetColor("ef05", 0));
  for (int i = 0; i < 2; ++i) {
    // Only the first two ready letters, cells 14 and 15, are checked at clock 185.
    EXPECT_EQ(LetterAt(kCentres[i] + 30, 250, burst), 14 + i);
    EXPECT_EQ(LetterAt(kCentres[i] + 30, 262, burst), -1);
  }

  DrawIntroAt(215);
  // By clock 215 all four ready letters, cells 14 to 17, stand at row 270 over the swirl alone.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LetterAt(kCentres[i] + 30, 270, swirl), 14 + i);

  DrawIntroAt(270);  // 85 of 128 left, turned and grown
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pixel(kCentres[i], 240),
              Blend(swirl, BLEND_ALPHA, 85, SheetColor("ready02", 14 + i)));
  }
}

TEST_F(RoundTitlesTest, TheBarsSweepInCreepRightAndSweepOut) {
  struct Case {
    int32_t clock;
    int cell;
    int centre;
  };
  // Bar 0 sweeps from centre -72 at clock 81 to 303 at 96, creeps to 337 by 164 and is at 712 by
  // 179; bar 1, cell 1, repeats this 100 frames later.
  const Case cases[] = {{81, 0, -72},  {95, 0, 278},  {96, 0, 303},  {163, 0, 336},
                        {164, 0, 337}, {179, 0, 712}, {181, 1, -72}, {196, 1, 303},
                        {263, 1, 336}, {264, 1, 337}, {279, 1, 712}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    DrawIntroAt(c.clock);
    const uint32_t bar = SheetColor("ready01", c.cell);
    // Drawn opaque, 192 px wide: its ends are at centre - 96 and + 95.
    if (c.centre + 97 < 640) {
      EXPECT_EQ(Pixel(c.centre + 94, 248), bar);
      EXPECT_NE(Pixel(c.centre + 97, 248), bar);
    } else {
      EXPECT_EQ(Pixel(c.centre - 93, 248), bar);
      EXPECT_NE(Pixel(c.centre - 98, 248), bar);
    }
  }
}

TEST_F(RoundTitlesTest, TheIntroDrawsOnlyFromClockZeroTo279AndLeavesPlainDrawing) {
  // -1 and 280 lie just outside the drawn range and 5000 far past it; each must leave every
  // back-buffer pixel as the painted background.
  for (int32_t clock : {-1, 0, 280, 5000}) {
    SCOPED_TRACE(clock);
    DrawIntroAt(clock);
    const kit::PictureBuffer& screen = kit::headless::BackBufferPixels();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 0xFF000000u | kBackground),
              static_cast<long>(screen.size()));
  }
  // Clock 120 draws the band, the swirl, the title and the bars together before the state check.
  DrawIntroAt(120);
  ExpectPlainDrawingState();
}

TEST_F(RoundTitlesTest, TheRoundEndFlashesSpinsItsTitleInThenHoldsAndFades) {
  struct Case {
    int32_t freeze, roundEnd;
    uint32_t corner, centre;
  };
  const uint32_t bg = kBackground;
  const uint32_t ef05 = SheetColor("ef05", 0);
  const uint32_t ef08a = SheetColor("ef08", 0);
  const uint32_t ef08b = SheetColor("ef08", 1);
  const uint32_t title = SheetColor("ready03", 0);
  const uint32_t bar = SheetColor("ready01", 2);
  // White added at the given amount; burst then adds ef05 at full strength over that flash.
  auto flash = [&](int amount) { return Blend(bg, BLEND_ADD, amount, kWhite); };
  auto burst = [&](int amount) { return Blend(flash(amount), BLEND_ADD, 255, ef05); };
  // ef08 cell 1 added at 192, then the title alpha-blended and the bar added, both at the amount
  // a.
  auto hold = [&](int a) {
    const uint32_t under = Blend(bg, BLEND_ADD, 192, ef08b);
    return Blend(Blend(under, BLEND_ALPHA, a, title), BLEND_ADD, a, bar);
  };
  // The flash falls from 123 at freeze 59 to 4 at 31, and the title fades in from 6; from freeze
  // 26 the backdrop is ef08 cell 1. With freeze 0, a roundEnd of 60 or more holds 192 and lower
  // values scale it (30 gives 192 * 30 / 60 = 96). A roundEnd of 0 draws nothing, whatever the
  // freeze.
  const Case cases[] = {
      {60, 120, bg, Blend(bg, BLEND_ADD, 192, ef08a)},
      {59, 120, flash(123), Blend(burst(123), BLEND_ALPHA, 6, title)},
      {45, 120, burst(64), Blend(burst(64), BLEND_ALPHA, 96, title)},
      {31, 120, burst(4), Blend(burst(4), BLEND_ALPHA, 185, title)},
      {30, 120, bg, Blend(Blend(bg, BLEND_ADD, 192, ef08a), BLEND_ALPHA, 96, title)},
      {27, 120, bg, Blend(Blend(bg, BLEND_ADD, 192, ef08a), BLEND_ALPHA, 105, title)},
      {26, 120, Blend(bg, BLEND_ADD, 192, ef08b),
       Blend(Blend(bg, BLEND_ADD, 192, ef08b), BLEND_ALPHA, 108, title)},
      {1, 120, Blend(bg, BLEND_ADD, 192, ef08b),
       Blend(Blend(bg, BLEND_ADD, 192, ef08b), BLEND_ALPHA, 188, title)},
      {0, 120, Blend(bg, BLEND_ADD, 192, ef08b), hold(192)},
      {0, 61, Blend(bg, BLEND_ADD, 192, ef08b), hold(192)},
      {0, 60, Blend(bg, BLEND_ADD, 192, ef08b), hold(192)},
      {0, 30, Blend(bg, BLEND_ADD, 192, ef08b), hold(96)},
      {0, 1, Blend(bg, BLEND_ADD, 192, ef08b), hold(3)},
      {0, 0, bg, bg},
      {45, 0, bg, bg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "freeze " << c.freeze << ", round end " << c.roundEnd);
    DrawEndAt(c.freeze, c.roundEnd);
    EXPECT_EQ(Pixel(5, 5), c.corner);
    EXPECT_EQ(Pixel(320, 240), c.centre);
    // Smooth scaling must be off after every case.
    EXPECT_FALSE(kit::SmoothScaling());
  }
}

TEST_F(RoundTitlesTest, TheCrossFadeLaysTheLastPictureOverTheFrameAndCountsDown) {
  constexpr uint32_t kOld = 0x2050A0;
  constexpr uint32_t kStripe = 0xE0E0E0;
  // Fills a 640x480 capture with kOld and a stripe at row 100, then points drawing back at the
  // back buffer, which the pixel reads use.
  g_ScreenCapture = CreateBlankImage(640, 480);
  ASSERT_EQ(SetDrawTarget(g_ScreenCapture), 0);
  DrawRectangle(0, 0, 640, 480, 0xFF000000u | kOld, 1);
  DrawRectangle(0, 100, 640, 101, 0xFF000000u | kStripe, 1);
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);

  struct Case {
    int32_t fade;
    int amount;  // -1 for nothing drawn
  };
  // The amount is fade * 255 / 30, truncated: 29 gives 246.5, so 246, and 1 gives 8; a fade of 0
  // or less draws nothing and leaves the counter as it was.
  const Case cases[] = {{30, 255}, {29, 246}, {15, 127}, {1, 8}, {0, -1}, {-3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fade);
    PaintScreen(kBackground);
    g_TransitionFade = c.fade;
    // A shake of 4 moves the capture's row 100 stripe up to screen row 96.
    DrawRoundCrossFade(4);
    if (c.amount < 0) {
      EXPECT_EQ(Pixel(50, 96), kBackground);
      EXPECT_EQ(g_TransitionFade, c.fade);
      continue;
    }
    // Each frame that draws takes one off the counter.
    EXPECT_EQ(g_TransitionFade, c.fade - 1);
    // The capture moves with the shake: its stripe shows 4 px higher.
    EXPECT_EQ(Pixel(50, 96), Blend(kBackground, BLEND_ALPHA, c.amount, kStripe));
    EXPECT_EQ(Pixel(50, 100), Blend(kBackground, BLEND_ALPHA, c.amount, kOld));
    ExpectPlainDrawingState();
  }
}

}  // namespace
