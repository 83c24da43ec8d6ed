// Screenshots from korvanth-headless of a fighter whose shots strike the
// blocks in front of it: the sparks of each strike and the hit picture at
// its centre show, fading by their life, over a black arena floor. Kept in
// the build tree (screenshots/) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_tool.h"
#include "platform/render/image.h"
#include "standin_colors.h"
#include "support/pixel_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// The stand-in data with an open head-up display frame and a black floor
// on arena 2, so that additive pictures show their own colours.
fs::path DataOnBlack() {
  fs::path dir = testsupport::FreshWorkDir("effect-shots");
  testsupport::LinkStandinFiles(dir.string());
  testsupport::WriteFlatPng(dir / "Resource" / "fram.dat", 0x00FF00);
  testsupport::WriteFlatPng(dir / "Resource" / "bg01.dat", 0x000000);
  return dir;
}

// The pixels showing the hit picture of a strike (cell 25 - L of `hit` at
// amount L x 0.04 x 255 for the life L it has) and the most of them that
// show one life.
struct HitPixels {
  int total = 0;
  int mostOfOneLife = 0;
};

HitPixels CountHitPixels(const kit::Image& image) {
  uint32_t looks[25] = {};
  for (int life = 1; life <= 24; ++life) {
    const int amount = static_cast<int>(static_cast<float>(life) * 0.04f * 255.0f);
    looks[life] = testsupport::Mixed(standin::CellColor("Resource\\hit.dat", 25 - life), 0, amount);
  }
  int perLife[25] = {};
  HitPixels count;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t rgb = image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF;
      for (int life = 1; life <= 24; ++life) {
        if (looks[life] != 0 && testsupport::ChannelsNear(rgb, looks[life], 1)) {
          ++count.total;
          ++perLife[life];
          break;
        }
      }
    }
  }
  for (int n : perLife) count.mostOfOneLife = std::max(count.mostOfOneLife, n);
  return count;
}

TEST(EffectScreenshots, StrikesOnTheBlocksShowTheirHitPictureFadingByItsLife) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path data = DataOnBlack();
  const fs::path script = data / "attack.txt";
  // Fighter 1 (character 0) faces down at the blocks below its corner and
  // fires attack A for a while after the intro.
  std::ofstream(script) << "300-420 Z\n";
  const int frames[] = {330, 345, 370};
  std::string arguments = "--dir '" + data.string() + "' --frames 370 --input '" + script.string() +
                          "' --battle \"players=2 chars=0,2 arena=2\"";
  for (int frame : frames) {
    arguments += ScreenshotAt(frame, shots / ("effects_" + std::to_string(frame) + ".png"));
  }
  const int status = RunHeadless(arguments);
  fs::remove_all(data);
  ASSERT_EQ(status, 0);

  int framesWithAHit = 0;
  for (int frame : frames) {
    SCOPED_TRACE(frame);
    const testsupport::Screenshot shot =
        testsupport::LoadScreenshot(shots / ("effects_" + std::to_string(frame) + ".png"));
    ASSERT_NE(shot.image, nullptr);
    const HitPixels hit = CountHitPixels(*shot.image);
    // Strikes follow one another: each shot shows parts of hit pictures.
    EXPECT_GT(hit.total, 100);
    // A 160 px hit picture in large part clear of other strikes and blocks.
    if (hit.mostOfOneLife > 2000) ++framesWithAHit;
  }
  EXPECT_GE(framesWithAHit, 1);
}

}  // namespace
