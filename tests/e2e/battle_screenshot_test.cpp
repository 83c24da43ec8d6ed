// Screenshots of a four-player battle from korvanth-headless on stand-in
// data, checked for the fighters' sheet cells where each stands: its own
// sheet (costume included), the row of its heading and the idle pose of the
// frame. Kept in the build tree (screenshots/) for a look.
//
// The stand-in head-up display frame is two solid cells, where the real one
// is open over the arena; the run uses a copy of the data whose frame is all
// colour key, so the arena shows through as it does in the game.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image/decode.h"
#include "standin_colors.h"
#include "support/picture_files.h"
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

// The stand-in data with an open head-up display frame.
fs::path DataWithOpenFrame() {
  const fs::path dir =
      fs::temp_directory_path() / ("korvanth-battle-shots-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(testing_support::StandinDataDir()) / "Resource", dir / "Resource",
           fs::copy_options::recursive);
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  testpics::Bytes rows;
  for (int i = 0; i < kWidth * kHeight; ++i) rows.insert(rows.end(), {0, 255, 0});
  const testpics::Bytes png =
      testpics::WritePng(testpics::Png(kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, rows));
  std::ofstream(dir / "Resource" / "fram.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return dir;
}

TEST(BattleScreenshots, FightersShowTheirIdleCellsWhereTheyStand) {
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path data = DataWithOpenFrame();
  const int frames[] = {10, 20, 30};
  std::string command = std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" +
                        data.string() +
                        "' --frames 30 --battle \"players=4 chars=0,2,3,0 costumes=0,0,0,1 "
                        "arena=2\"";
  for (int frame : frames) {
    command += " --screenshot " + std::to_string(frame) + ":'" +
               (shots / ("battle_" + std::to_string(frame) + ".png")).string() + "'";
  }
  const int status = std::system((command + " 2>/dev/null").c_str());
  fs::remove_all(data);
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
      // The cell's plain-coloured corner: 30 px right of and below its centre.
      const uint32_t seen = PixelOf(png, f.x + 30, f.y + 30);
      const uint32_t expected =
          standin::CellColor(std::string("Resource\\") + f.sheet + ".dat", f.idleCells[i]);
      EXPECT_EQ(seen, expected) << "saw " << Describe(seen) << ", expected " << Describe(expected);
    }
  }
}

}  // namespace
