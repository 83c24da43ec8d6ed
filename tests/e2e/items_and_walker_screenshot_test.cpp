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

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/pixel_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

fs::path DataForArenaFour() {
  fs::path dir = testsupport::FreshWorkDir("items-shots");
  testsupport::LinkStandinFiles(dir.string());
  testsupport::WriteFlatPng(dir / "Resource" / "fram.dat", 0x00FF00);
  testsupport::WriteFlatPng(dir / "Resource" / "bg03a.dat", 0x000000);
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

// An item pixel: the cell colour over the arena at alpha 192 of 255.
bool IsBlendOf(uint32_t seen, uint32_t cell, uint32_t under) {
  return testsupport::ChannelsNear(seen, testsupport::Mixed(cell, under, 192), 2);
}

TEST(ItemsAndWalkerScreenshots, ABrokenBlocksItemsAndTheFirstWalkerShow) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path data = DataForArenaFour();
  std::ofstream(data / "script.txt") << FighterScript();
  const fs::path before = shots / "arena4_700.png";
  const fs::path items = shots / "arena4_880.png";
  const fs::path after = shots / "arena4_1000.png";
  const int status =
      RunHeadless("--dir '" + data.string() + "' --frames 1000 --input '" +
                  (data / "script.txt").string() + "' --battle \"players=2 chars=0,2 arena=4\"" +
                  ScreenshotAt(700, before) + ScreenshotAt(880, items) + ScreenshotAt(1000, after));
  fs::remove_all(data);
  ASSERT_EQ(status, 0);
  const auto arena = testsupport::LoadScreenshot(before).image;
  const auto scattered = testsupport::LoadScreenshot(items).image;
  const auto battle = testsupport::LoadScreenshot(after).image;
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
