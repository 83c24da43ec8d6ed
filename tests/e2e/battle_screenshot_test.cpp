// Screenshots of a four-player battle from korvanth-headless on stand-in
// data, checked for the fighters' sheet cells where each stands: its own
// sheet (costume included), the row of its heading and the idle pose of the
// frame. Kept in the build tree (screenshots/) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image/decode.h"
#include "standin_colors.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

uint32_t PixelOf(const fs::path& png, int x, int y) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto image =
      kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
  if (image == nullptr) return 0xFFFFFFFF;
  return image->pixels[static_cast<size_t>(y) * image->width + x] & 0xFFFFFF;
}

std::string Describe(uint32_t rgb) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%06X", rgb);
  return hex;
}

TEST(BattleScreenshots, FightersShowTheirIdleCellsWhereTheyStand) {
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const std::string data = testing_support::StandinDataDir();
  const int frames[] = {10, 20, 30};
  std::string command = std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" + data +
                        "' --frames 30 --battle \"players=4 chars=0,2,3,0 costumes=0,0,0,1 "
                        "arena=2\"";
  for (int frame : frames) {
    command += " --screenshot " + std::to_string(frame) + ":'" +
               (shots / ("battle_" + std::to_string(frame) + ".png")).string() + "'";
  }
  const int status = std::system((command + " 2>/dev/null").c_str());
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
      const uint32_t seen = PixelOf(png, f.x + 30, f.y - 20);
      const uint32_t expected =
          standin::CellColor(std::string("Resource\\") + f.sheet + ".dat", f.idleCells[i]);
      EXPECT_EQ(seen, expected) << "saw " << Describe(seen) << ", expected " << Describe(expected);
    }
  }
}

}  // namespace
