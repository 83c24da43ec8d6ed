/*
 * Checks the headless platform's virtual clock: it starts at kClockStartUs, moves kClockStepUs on
 * each microsecond read, and a sleep moves it by exactly the time asked for. Frame-deadline waits,
 * sliced WaitMilliseconds pumping, the millisecond tick and the fixed local date are all measured
 * on that clock. The fixture sets the date and counts each pump, returning the base fixture's
 * windowOpen.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "support/headless_kit.h"

namespace {

// Sixty periods of this length make 1,000,000 µs, which the one-second test relies on.
constexpr double kFramePeriodUs = 16666.666666666668;

class HeadlessClock : public testsupport::HeadlessKit {
 protected:
  kit::headless::Options KitOptions() override {
    kit::headless::Options options = HeadlessKit::KitOptions();
    options.date = {2024, 2, 29, 23, 59, 59};
    options.onPump = [this] {
      ++pumps;
      return windowOpen;
    };
    return options;
  }
  int pumps = 0;
};

TEST_F(HeadlessClock, TheClockStartsFixedAndMovesAtEveryRead) {
  EXPECT_GE(kit::headless::Now(), kit::headless::kClockStartUs);
  const int64_t a = GetMicrosecondCount(0);
  const int64_t b = GetMicrosecondCount(0);
  EXPECT_EQ(b - a, kit::headless::kClockStepUs);
  SleepMilliseconds(250);
  // The sleep adds exactly 250000 µs, and the read itself adds one more step.
  EXPECT_EQ(GetMicrosecondCount(0) - b, 250000 + kit::headless::kClockStepUs);
}

TEST_F(HeadlessClock, FrameDeadlineEndsJustPastThePeriod) {
  // For 0 and -1 the wait may end at once; the upper bound then falls back to 10 µs past the
  // start.
  for (double period : {kFramePeriodUs, 500.0, 0.0, -1.0}) {
    SCOPED_TRACE(period);
    const int64_t start = GetMicrosecondCount(0);
    WaitForFrameDeadline(start, period);
    const int64_t end = kit::headless::Now();
    EXPECT_GE(static_cast<double>(end - start), period);
    EXPECT_LT(static_cast<double>(end - start), std::max(period, 0.0) + 10.0);
  }
}

TEST_F(HeadlessClock, ASecondOfFramesPassesOnTheVirtualClock) {
  const int64_t virtualStart = kit::headless::Now();
  for (int frame = 0; frame < 60; ++frame)
    WaitForFrameDeadline(GetMicrosecondCount(0), kFramePeriodUs);
  const int64_t virtualElapsed = kit::headless::Now() - virtualStart;
  EXPECT_GE(virtualElapsed, 1000000);
  // Each of the 60 frames may overshoot its period by under 10 µs.
  EXPECT_LT(virtualElapsed, 1000000 + 60 * 10);
}

TEST_F(HeadlessClock, WaitPumpsInSlicesUntilTheTimeHasPassed) {
  const int64_t start = kit::headless::Now();
  EXPECT_EQ(WaitMilliseconds(51), 0);
  EXPECT_GE(kit::headless::Now() - start, 51000);
  EXPECT_LT(kit::headless::Now() - start, 51000 + 100);
  // A 51 ms wait is split into slices, each pumping events; a zero wait pumps none.
  EXPECT_GE(pumps, 10);

  pumps = 0;
  EXPECT_EQ(WaitMilliseconds(0), 0);
  EXPECT_EQ(pumps, 0);
}

TEST_F(HeadlessClock, TheMillisecondTickStartsAtOneSecond) {
  const uint32_t first = GetMillisecondTick();
  EXPECT_GE(first, 1000u);
  // The tick starts at one second and the first read falls within its first 2 ms.
  EXPECT_LT(first, 1002u);
  SleepMilliseconds(1500);
  EXPECT_EQ(GetMillisecondTick() - first, 1500u);
}

TEST_F(HeadlessClock, TheLocalDateIsTheOneGiven) {
  LocalDateTime date{};
  ASSERT_EQ(GetLocalDateTime(&date), 0);
  SleepMilliseconds(5000);
  LocalDateTime later{};
  ASSERT_EQ(GetLocalDateTime(&later), 0);
  for (const LocalDateTime& d : {date, later}) {
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 23);
    EXPECT_EQ(d.minute, 59);
    EXPECT_EQ(d.second, 59);
  }
  EXPECT_EQ(GetLocalDateTime(nullptr), -1);
}

}  // namespace
