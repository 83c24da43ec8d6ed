// Screenshots from korvanth-headless of a fighter whose shots strike the
// blocks in front of it: the sparks of each strike and the hit picture at
// its centre show, fading by their life, over a black arena floor. Kept in
// the build tree (screenshots/) for a look.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/image/decode.h"
#include "standin_colors.h"
#include "support/picture_files.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<kit::Image> ReadPng(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  return kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
}

void WriteSolidPng(const fs::path& path, uint8_t r, uint8_t g, uint8_t b) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  testpics::Bytes rows;
  for (int i = 0; i < kWidth * kHeight; ++i) rows.insert(rows.end(), {r, g, b});
  const testpics::Bytes png =
      testpics::WritePng(testpics::Png(kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, rows));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The stand-in data with an open head-up display frame and a black floor
// on arena 2, so that additive pictures show their own colours.
fs::path DataOnBlack() {
  const fs::path dir =
      fs::temp_directory_path() / ("korvanth-effect-shots-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(testing_support::StandinDataDir()) / "Resource", dir / "Resource",
           fs::copy_options::recursive);
  WriteSolidPng(dir / "Resource" / "fram.dat", 0, 255, 0);
  WriteSolidPng(dir / "Resource" / "bg01.dat", 0, 0, 0);
  return dir;
}

uint32_t Faded(uint32_t rgb, int amount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= (((rgb >> shift) & 0xFF) * static_cast<uint32_t>(amount) / 255) << shift;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        1) {
      return false;
    }
  }
  return true;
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
    looks[life] = Faded(standin::CellColor("Resource\\hit.dat", 25 - life), amount);
  }
  int perLife[25] = {};
  HitPixels count;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t rgb = image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF;
      for (int life = 1; life <= 24; ++life) {
        if (looks[life] != 0 && Near(rgb, looks[life])) {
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
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path data = DataOnBlack();
  const fs::path script = data / "attack.txt";
  // Fighter 1 (character 0) faces down at the blocks below its corner and
  // fires attack A for a while after the intro.
  std::ofstream(script) << "300-420 Z\n";
  const int frames[] = {330, 345, 370};
  std::string command = std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" +
                        data.string() + "' --frames 370 --input '" + script.string() +
                        "' --battle \"players=2 chars=0,2 arena=2\"";
  for (int frame : frames) {
    command += " --screenshot " + std::to_string(frame) + ":'" +
               (shots / ("effects_" + std::to_string(frame) + ".png")).string() + "'";
  }
  const int status = std::system((command + " 2>/dev/null").c_str());
  fs::remove_all(data);
  ASSERT_EQ(status, 0);

  int framesWithAHit = 0;
  for (int frame : frames) {
    SCOPED_TRACE(frame);
    const auto image = ReadPng(shots / ("effects_" + std::to_string(frame) + ".png"));
    ASSERT_NE(image, nullptr);
    const HitPixels hit = CountHitPixels(*image);
    // Strikes follow one another: each shot shows parts of hit pictures.
    EXPECT_GT(hit.total, 100);
    // A 160 px hit picture in large part clear of other strikes and blocks.
    if (hit.mostOfOneLife > 2000) ++framesWithAHit;
  }
  EXPECT_GE(framesWithAHit, 1);
}

}  // namespace
