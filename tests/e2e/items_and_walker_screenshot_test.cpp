// Screenshots from korvanth-headless of a battle on arena 4 on stand-in data:
// the first fighter breaks a block that scatters its items, and the first
// walker crosses the arena from the round's frame 900. Checked for the
// items' cells laid over the arena at the items' blend once they have landed
// (frame 880, before the walker can stand over them), and for the walker's
// cells drawn opaque at frame 1000. Kept in the build tree (screenshots/)
// for a look.
//
// The run uses a copy of the data with an open head-up display frame and a
// black light-shaft layer: the stand-in frame is solid and the stand-in
// shafts, added over the whole screen, would wash it out.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "platform/image/decode.h"
#include "standin_colors.h"
#include "support/picture_files.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::unique_ptr<kit::Image> Load(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  return kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
}

void WriteFlatPng(const fs::path& path, uint8_t r, uint8_t g, uint8_t b) {
  testpics::Bytes rows;
  for (int i = 0; i < kWidth * kHeight; ++i) rows.insert(rows.end(), {r, g, b});
  const testpics::Bytes png =
      testpics::WritePng(testpics::Png(kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, rows));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

fs::path DataForArenaFour() {
  const fs::path dir =
      fs::temp_directory_path() / ("korvanth-items-shots-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(testing_support::StandinDataDir()) / "Resource", dir / "Resource",
           fs::copy_options::recursive);
  WriteFlatPng(dir / "Resource" / "fram.dat", 0, 255, 0);
  WriteFlatPng(dir / "Resource" / "bg03a.dat", 0, 0, 0);
  return dir;
}

// Walk right until the hidden block of the eighth column lies just below,
// turn down and fire once after frame 800. Arena 4 draws nothing for that
// kind of block and gives it no hit points, so the first shot breaks it
// however the shot's random spread turns it. The fighter gathers the items
// that land near it before it can walk off; the rest stay loose.
std::string FighterScript() {
  return "320-360 Right\n363-364 Down\n800-802 Z\n806-840 Left\n";
}

int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// An item pixel: the cell colour over the arena at alpha 192 of 255.
bool IsBlendOf(uint32_t seen, uint32_t cell, uint32_t under) {
  for (int shift : {0, 8, 16}) {
    const int expected = (Channel(cell, shift) * 192 + Channel(under, shift) * 63) / 255;
    if (std::abs(Channel(seen, shift) - expected) > 2) return false;
  }
  return true;
}

TEST(ItemsAndWalkerScreenshots, ABrokenBlocksItemsAndTheFirstWalkerShow) {
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path data = DataForArenaFour();
  std::ofstream(data / "script.txt") << FighterScript();
  const fs::path before = shots / "arena4_700.png";
  const fs::path items = shots / "arena4_880.png";
  const fs::path after = shots / "arena4_1000.png";
  const std::string command =
      std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" + data.string() +
      "' --frames 1000 --input '" + (data / "script.txt").string() +
      "' --battle \"players=2 chars=0,2 arena=4\" --screenshot 700:'" + before.string() +
      "' --screenshot 880:'" + items.string() + "' --screenshot 1000:'" + after.string() + "'";
  const int status = std::system((command + " 2>/dev/null").c_str());
  fs::remove_all(data);
  ASSERT_EQ(status, 0);
  const auto arena = Load(before);
  const auto scattered = Load(items);
  const auto battle = Load(after);
  ASSERT_TRUE(arena != nullptr && scattered != nullptr && battle != nullptr);

  std::set<uint32_t> walkerCells;
  for (int cell = 0; cell < 3; ++cell)
    walkerCells.insert(standin::CellColor("Resource\\en01.dat", cell));
  std::set<uint32_t> itemCells;
  for (int cell = 0; cell < 33; ++cell)
    itemCells.insert(standin::CellColor("Resource\\item.dat", cell));
  int walkerPixels = 0;
  int itemPixels = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const uint32_t under = arena->pixels[i] & 0xFFFFFF;
    const uint32_t late = battle->pixels[i] & 0xFFFFFF;
    if (late != under && walkerCells.count(late) != 0) ++walkerPixels;
    const uint32_t seen = scattered->pixels[i] & 0xFFFFFF;
    if (seen == under) continue;
    for (uint32_t cell : itemCells) {
      if (IsBlendOf(seen, cell, under)) {
        ++itemPixels;
        break;
      }
    }
  }
  // The walker's 64 x 64 cell, less its border and number and whatever
  // stands over it.
  EXPECT_GT(walkerPixels, 2000);
  // Several of the 16 items' 14 x 14 insides.
  EXPECT_GT(itemPixels, 6 * 150);
}

}  // namespace
