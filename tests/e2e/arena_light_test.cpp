// Every arena's battle stays readable on the stand-in data: the pictures the
// game lays over the battle as light are dark with light detail, so no
// arena turns into a white screen. korvanth-headless runs each arena in a
// folder of this test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_tool.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;

using ArenaLight = ScriptedRun;

TEST_F(ArenaLight, NoArenasBattleIsAWhiteScreen) {
  constexpr int kFrame = 400;  // past the round intro
  for (int arena = 0; arena < 8; ++arena) {
    SCOPED_TRACE(testing::Message() << "arena " << arena);
    const fs::path png = work_ / ("arena" + std::to_string(arena) + ".png");
    ASSERT_EQ(
        RunHeadless("--dir '" + (work_ / "game").string() + "' --frames " + std::to_string(kFrame) +
                    " --battle \"players=4 chars=0,2,3,0 costumes=0,0,0,1 arena=" +
                    std::to_string(arena) + "\"" + ScreenshotAt(kFrame, png)),
        0);
    const testsupport::Screenshot shot = testsupport::LoadScreenshot(png);
    ASSERT_NE(shot.image, nullptr);
    int white = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) white += shot.At(x, y) == 0xFFFFFF ? 1 : 0;
    }
    EXPECT_LT(white, 640 * 480 * 30 / 100);
  }
}

}  // namespace
