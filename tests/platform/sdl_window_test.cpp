// The SDL backend's window parts that need no window: where the picture lands,
// when the game must stand still, the clock conversion, the spin before a
// deadline and the choice of video drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/video_drivers.h"
#include "platform/sdl/window_activity.h"

namespace kit {
namespace {

TEST(Letterbox, PictureFitsWithItsAspectKept) {
  const struct {
    int outputWidth, outputHeight;
    int x, y, width, height;
    bool wholeMultiple;
  } cases[] = {
      {640, 480, 0, 0, 640, 480, true},
      {1280, 960, 0, 0, 1280, 960, true},
      {1920, 1440, 0, 0, 1920, 1440, true},
      {800, 480, 80, 0, 640, 480, true},    // bars left and right
      {640, 1000, 0, 260, 640, 480, true},  // bars above and below
      {1920, 1080, 240, 0, 1440, 1080, false},
      {1366, 768, 171, 0, 1024, 768, false},
      {1000, 700, 33, 0, 933, 700, false},  // rounds down, stays inside
      {321, 240, 0, 0, 320, 240, false},
  };
  for (const auto& c : cases) {
    const Letterbox box = FitPicture(c.outputWidth, c.outputHeight, 640, 480);
    EXPECT_EQ(box.x, c.x) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(box.y, c.y) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(box.width, c.width) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(box.height, c.height) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(box.wholeMultiple, c.wholeMultiple) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_LE(box.x + box.width, c.outputWidth);
    EXPECT_LE(box.y + box.height, c.outputHeight);
  }
}

TEST(Letterbox, AnOutputWithoutAreaShowsNothing) {
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 480}, std::pair{-5, 10}}) {
    const Letterbox box = FitPicture(width, height, 640, 480);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
  }
}

TEST(WindowActivity, ANeverFocusedWindowRunsAndHoldsOnlyWhenHiddenOrMinimised) {
  WindowActivity activity;
  EXPECT_FALSE(activity.MustHold());
  activity.FocusLost();
  EXPECT_FALSE(activity.MustHold());
  activity.Hidden();
  EXPECT_TRUE(activity.MustHold());
  activity.Shown();
  EXPECT_FALSE(activity.MustHold());
  activity.Minimised();
  EXPECT_TRUE(activity.MustHold());
  activity.Restored();
  EXPECT_FALSE(activity.MustHold());
}

TEST(WindowActivity, HoldsAfterLosingTheFocusItHadUntilItComesBack) {
  WindowActivity activity;
  activity.FocusGained();
  EXPECT_FALSE(activity.MustHold());
  activity.FocusLost();
  EXPECT_TRUE(activity.MustHold());
  activity.Minimised();
  activity.Restored();
  EXPECT_TRUE(activity.MustHold());  // restored but still in the background
  activity.FocusGained();
  EXPECT_FALSE(activity.MustHold());
}

TEST(WindowActivity, ClosingEndsTheHoldForGood) {
  WindowActivity activity;
  activity.FocusGained();
  activity.FocusLost();
  activity.Hidden();
  activity.Closed();
  EXPECT_TRUE(activity.IsClosed());
  EXPECT_FALSE(activity.MustHold());
  activity.FocusGained();
  activity.Shown();
  EXPECT_TRUE(activity.IsClosed());
}

TEST(SdlClock, TicksBecomeMicrosecondsWithoutOverflow) {
  const struct {
    uint64_t counter, frequency;
    int64_t us;
  } cases[] = {
      {0, 1000000000, 0},
      {1500, 1000000000, 1},
      {3000000000, 1000000000, 3000000},
      // ten years of a nanosecond counter: counter x 10^6 would overflow
      {315360000000000000ull, 1000000000, 315360000000000},
      {1, 3, 333333},
      {7, 3, 2333333},
      {5, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TicksToMicroseconds(c.counter, c.frequency), c.us) << c.counter << "/" << c.frequency;
  }
}

TEST(WakeLateness, TheSpinCoversThreeInFourRecentWakeUpsWithinItsBounds) {
  EXPECT_EQ(WakeLateness().SpinMicroseconds(), 1000) << "before any sleep";
  const struct {
    int64_t usual;  // 24 of the last 32 sleeps woke this late
    int64_t rare;   // the other 8
    int64_t spin;
  } cases[] = {
      {400, 5000, 450},                   // the rare late ones are not chased
      {400, 0, 450},    {20, 5000, 100},  // at least the floor
      {-30, -30, 100},                    // early is on time
      {5000, 0, 1000},                    // at most the millisecond of a wait that knows nothing
  };
  for (const auto& c : cases) {
    WakeLateness lateness;
    for (int i = 0; i < 32; ++i) lateness.Note(i % 4 == 0 ? c.rare : c.usual);
    EXPECT_EQ(lateness.SpinMicroseconds(), c.spin) << c.usual << " / " << c.rare;
  }
}

TEST(WakeLateness, OnlyTheLast32SleepsCount) {
  WakeLateness lateness;
  for (int i = 0; i < 32; ++i) lateness.Note(900);
  for (int i = 0; i < 32; ++i) lateness.Note(200);
  EXPECT_EQ(lateness.SpinMicroseconds(), 250);
}

// The clock counts microseconds: a sleep lasts at least what was asked, and
// no more than the system's steady clock saw pass around it (give or take
// the rate difference of the two monotonic clocks).
TEST(SdlClock, SystemMicrosecondsAdvanceWithASleep) {
  const auto outerBefore = std::chrono::steady_clock::now();
  const int64_t before = SystemMicroseconds();
  SleepSystemMicroseconds(3000);
  const int64_t elapsed = SystemMicroseconds() - before;
  const int64_t outer = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - outerBefore)
                            .count();
  EXPECT_GE(elapsed, 3000);
  EXPECT_LE(elapsed, outer + 2 + outer / 1000);
}

TEST(VideoDrivers, OnlyWindowSystemsWithADisplayUnlessTheUserChose) {
  const struct {
    const char* chosen;
    const char* display;
    const char* wayland;
    const char* drivers;
  } cases[] = {
      {nullptr, ":0", nullptr, "x11"},
      {nullptr, nullptr, "wayland-0", "wayland"},
      {nullptr, ":1", "wayland-0", "x11,wayland"},
      {nullptr, nullptr, nullptr, ""},  // no display: nothing to open a window on
      {"", "", "", ""},
      {"dummy", nullptr, nullptr, "dummy"},  // the user's choice stands
      {"KMSDRM", ":0", nullptr, "KMSDRM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VideoDriversFor(c.chosen, c.display, c.wayland), c.drivers)
        << (c.chosen ? c.chosen : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

}  // namespace
}  // namespace kit
