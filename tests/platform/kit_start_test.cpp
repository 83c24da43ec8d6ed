/*
 * Checks starting, running and stopping the kit. With no backend, StartKit fails and writes a
 * single log line. Settings made before the start are held and applied by StartKit, while later
 * ones reach the backend at once. StartKit pumps window messages once, so a key already held is
 * seen before the first frame. A closed window stays closed for every later pump and wait, and
 * PresentFrame hands the backend a copy of the back buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "support/headless_kit.h"
#include "support/standin_data.h"

namespace {

TEST(KitStart, FailsWithoutABackendAndSaysSoInOneLine) {
  const std::string previousDir = kit::StartDirectory();
  const std::string dir = testsupport::FreshWorkDir("kit-start");
  kit::SetStartDirectory(dir);
  // With no backend, later calls fail as well: PresentFrame returns -1 and ReadPadState returns 0.
  kit::UseBackend(nullptr);
  EXPECT_EQ(StartKit(), -1);
  EXPECT_EQ(PresentFrame(), -1);
  EXPECT_EQ(ReadPadState(PAD_SOURCE_KEYBOARD_AND_PAD1), 0);
  std::ifstream log(dir + "/AppLog.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "StartKit: no backend chosen\n");
  // The start directory is restored so the tests after this one log to their own directory.
  kit::SetStartDirectory(previousDir);
  std::filesystem::remove_all(dir);
}

TEST(KitStart, SettingsMadeBeforeStartAreAppliedAndLaterOnesGoStraightThrough) {
  kit::headless::UseHeadlessBackend({});
  SetWindowTitle("Before");
  ChangeWindowMode(0);
  SetCursorVisible(0);
  SetVsyncWait(0);
  EXPECT_EQ(kit::headless::CurrentWindowSettings().title, "Korvanth");  // not started yet
  ASSERT_EQ(StartKit(), 0);
  kit::WindowSettings applied = kit::headless::CurrentWindowSettings();
  EXPECT_EQ(applied.title, "Before");
  EXPECT_FALSE(applied.windowed);
  EXPECT_FALSE(applied.cursorVisible);
  EXPECT_FALSE(applied.vsync);

  SetWindowTitle("After");
  SetCursorVisible(1);
  SetVsyncWait(1);
  applied = kit::headless::CurrentWindowSettings();
  EXPECT_EQ(applied.title, "After");
  EXPECT_TRUE(applied.cursorVisible);
  EXPECT_TRUE(applied.vsync);
  // A null title is refused with -1.
  EXPECT_EQ(SetWindowTitle(nullptr), -1);
  ShutdownKit();
  // Windowed mode and the default title are put back for the tests that follow.
  ChangeWindowMode(1);
  SetWindowTitle("Korvanth");
}

TEST(KitStart, AKeyHeldAtStartIsSeenAtOnce) {
  int pumps = 0;
  kit::headless::Options options;
  // The callback counts pumps and always reports the window open, so the count of 1 shows StartKit
  // pumped exactly once.
  options.onPump = [&pumps] { return ++pumps > 0; };
  kit::headless::UseHeadlessBackend(options);
  kit::headless::SetKeyDown(KEY_ESCAPE, true);
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(pumps, 1);
  EXPECT_EQ(IsKeyDown(KEY_ESCAPE), 1);
  ShutdownKit();
}

class KitLoop : public testsupport::HeadlessKit {};

TEST_F(KitLoop, PumpReportsTheClosedWindowFromThenOn) {
  EXPECT_EQ(PumpWindowMessages(), 0);
  // Once a pump sees the window closed, it keeps returning -1 even after windowOpen is set true
  // again, and WaitMilliseconds returns -1 too.
  windowOpen = false;
  EXPECT_EQ(PumpWindowMessages(), -1);
  windowOpen = true;  // the window does not come back
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(WaitMilliseconds(51), -1);
  ShutdownKit();
  EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(KitLoop, PresentShowsACopyOfTheBackBuffer) {
  kit::PictureBuffer& back = kit::BackBuffer().pixels;
  back[0] = 0xFF102030u;
  back[640 * 480 - 1] = 0xFFFFFFFFu;
  EXPECT_EQ(kit::headless::PresentedFrameCount(), 0);
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(kit::headless::PresentedFrameCount(), 1);
  EXPECT_EQ(kit::headless::PresentedFrame(), back);
  EXPECT_EQ(&kit::headless::BackBufferPixels(), &back);

  // The presented frame keeps its old first pixel after the back buffer changes, so PresentFrame
  // stores a copy.
  back[0] = 0xFF000000u;
  EXPECT_EQ(kit::headless::PresentedFrame()[0], 0xFF102030u);
}

TEST(KitText, CopyTextCopiesTheTerminator) {
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(CopyText(buffer, "abc"), buffer);
  EXPECT_STREQ(buffer, "abc");
  // Nothing past the terminator is written: byte 4 still holds 'x'.
  EXPECT_EQ(buffer[4], 'x');
}

}  // namespace
