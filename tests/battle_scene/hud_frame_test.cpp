// The head-up display and the round time inside whole battle frames.
#include <gtest/gtest.h>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/draw/hud_fixture.h"
#include "core/digits.h"
#include "core/loop_state.h"
#include "core/settings.h"
#include "platform/kit.h"
#include "support/step_while.h"

namespace {

class HudFrameTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    LoadBattleArt({0, 2});
    LoadDigitStrips();
    g_GameConfig.timeOption = 0;
    g_RoundClock = 0;
  }

  // The whole seconds on screen, read from the two digit cells left of x 320.
  static int ShownSeconds() {
    int units = -1;
    int tens = 0;
    for (int d = 0; d < 10; ++d) {
      if (Pixel(320, 1) == SheetColor("font00", d)) units = d;
      if (Pixel(308, 1) == SheetColor("font00", d)) tens = d;
    }
    return units < 0 ? -1 : 10 * tens + units;
  }

  // Frames until the round clock reaches `clock`; a failure when it stands
  // still.
  testing::AssertionResult ClockTo(int32_t clock) {
    return testsupport::StepWhile([clock] { return g_RoundClock < clock; }, [this] { Frame(); },
                                  clock + 1000, "the round clock stands still");
  }
};

TEST_F(HudFrameTest, TheTimeShowsSixtyUpToClock300AndRunsOutSixThousandDrawnFramesLater) {
  ASSERT_TRUE(ClockTo(300));
  EXPECT_EQ(ShownSeconds(), 60);
  Frame();
  EXPECT_EQ(g_RoundClock, 301);
  EXPECT_EQ(ShownSeconds(), 59);
  EXPECT_EQ(g_TimeLeft, 5998);

  // Six thousand frames drawn with no pictures are quick and count the same.
  DeleteAllImages(0);
  while (g_TimeLeft > 0 && g_RoundClock < 7000) Frame();
  EXPECT_EQ(g_RoundClock, 300 + 5999);
  EXPECT_EQ(g_RoundEndTimer, ROUND_END_FRAMES) << "decided on the frame the time ran out";
  EXPECT_EQ(g_RoundResultGiven, 1);
}

TEST_F(HudFrameTest, WithHalfRatePresentationTheTimeRunsAtHalfSpeed) {
  g_DisplayConfig.halfRatePresent = 1;
  ASSERT_TRUE(ClockTo(400));
  const int32_t before = g_TimeLeft;
  Frames(100);
  EXPECT_EQ(before - g_TimeLeft, 50);
}

TEST_F(HudFrameTest, TheUnlimitedTimeStaysAtNinetyNine) {
  g_GameConfig.timeOption = 2;
  ASSERT_TRUE(ClockTo(400));
  EXPECT_EQ(g_TimeLeft, 9900);
  EXPECT_EQ(ShownSeconds(), 99);
}

}  // namespace
