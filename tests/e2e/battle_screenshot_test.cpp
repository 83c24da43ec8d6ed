// Screenshots of a four-player battle from korvanth-headless on stand-in
// data, checked for the fighters' sheet cells where each stands: its own
// sheet (costume included), the row of its heading and the idle pose of the
// frame. Kept in the build tree (screenshots/) for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

std::string Describe(uint32_t rgb) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%06X", rgb);
  return hex;
}

TEST(BattleScreenshots, FightersShowTheirIdleCellsWhereTheyStand) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const std::string data = testsupport::StandinGameDir();
  const int frames[] = {10, 20, 30};
  std::string arguments = "--dir '" + data +
                          "' --frames 30 --battle \"players=4 chars=0,2,3,0 costumes=0,0,0,1 "
                          "arena=2\"";
  for (int frame : frames) {
    arguments += ScreenshotAt(frame, shots / ("battle_" + std::to_string(frame) + ".png"));
  }
  const int status = RunHeadless(arguments);
  ASSERT_EQ(status, 0);

  struct Fighter {
    const char* sheet;
    int x, y;          // where the round start puts the slot
    int idleCells[3];  // at the scene clocks 9, 19 and 29 of frames 10, 20 and 30
  };
  // All face down (row 6 of their sheets) at the round start.
  const Fighter fighters[] = {
      {"c_ka00", 96, 96, {301, 302, 303}},
      {"c_wo00", 544, 96, {241, 242, 241}},
      {"c_ni00", 96, 442, {241, 242, 243}},
      {"c_ka01", 544, 442, {301, 302, 303}},
  };
  for (int i = 0; i < 3; ++i) {
    const fs::path png = shots / ("battle_" + std::to_string(frames[i]) + ".png");
    for (const Fighter& f : fighters) {
      SCOPED_TRACE(testing::Message() << f.sheet << " on frame " << frames[i]);
      // A plain-coloured point of the cell (clear of its border and number)
      // that no head-up display panel covers in any corner.
      const uint32_t seen = testsupport::PixelOf(png, f.x + 30, f.y - 20);
      const uint32_t expected =
          standin::CellColor(std::string("Resource\\") + f.sheet + ".dat", f.idleCells[i]);
      EXPECT_EQ(seen, expected) << "saw " << Describe(seen) << ", expected " << Describe(expected);
    }
  }
}

}  // namespace
