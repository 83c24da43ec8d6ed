// A spell card declared from the keyboard on the real program, through
// korvanth-headless on stand-in data: the arena darkens while the card runs,
// the caster's face shows the card, and the arena lights up again once the
// card is over. Screenshots are kept in the build tree (screenshots/).
//
// As in the head-up display's screenshots, the run uses stand-in data whose
// display frame is all colour key, so the arena shows through.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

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

// S is game button 5, the spell card, in the default key configuration.
constexpr int kDeclareFrame = 320;
constexpr int kBeforeFrame = 310;
constexpr int kDuringFrame = 400;  // after the declaration's freeze
constexpr int kAfterFrame = 890;   // the 401 updates of character 0's card are over

struct Screenshot {
  std::unique_ptr<kit::Image> image;
  uint32_t At(int x, int y) const {
    return image->pixels[static_cast<size_t>(y) * image->width + x] & 0xFFFFFF;
  }
};

Screenshot Load(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  return {kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error)};
}

// The stand-in Resource folder linked file by file, with an open frame.
fs::path DataWithOpenFrame() {
  const fs::path dir = fs::temp_directory_path() / ("korvanth-spell-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Resource");
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(testing_support::StandinDataDir()) / "Resource")) {
    if (entry.path().filename() == "fram.dat") continue;
    fs::create_symlink(entry.path(), dir / "Resource" / entry.path().filename());
  }
  testpics::Bytes rows;
  for (int i = 0; i < 640 * 480; ++i) rows.insert(rows.end(), {0, 255, 0});
  const testpics::Bytes png =
      testpics::WritePng(testpics::Png(640, 480, PNG_COLOR_TYPE_RGB, 8, rows));
  std::ofstream(dir / "Resource" / "fram.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(dir / "spell.txt") << kDeclareFrame << " S\n";
  return dir;
}

// Each channel of the lit colour at 96 / 255, give or take the rounding.
bool IsDarkened(uint32_t dark, uint32_t lit) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((dark >> shift) & 0xFF);
    const int expected = static_cast<int>((lit >> shift) & 0xFF) * 96 / 255;
    if (std::abs(d - expected) > 1) return false;
  }
  return true;
}

TEST(SpellCardRun, TheArenaDarkensWhileTheDeclaredCardRunsAndLightsUpAfter) {
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const fs::path data = DataWithOpenFrame();
  std::string command = std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" +
                        data.string() + "' --input '" + (data / "spell.txt").string() +
                        "' --frames " + std::to_string(kAfterFrame) +
                        " --battle \"players=2 chars=0,2 arena=2\"";
  for (int frame : {kBeforeFrame, kDuringFrame, kAfterFrame}) {
    command += " --screenshot " + std::to_string(frame) + ":'" +
               (shots / ("spell_" + std::to_string(frame) + ".png")).string() + "'";
  }
  const int status = std::system((command + " 2>/dev/null").c_str());
  fs::remove_all(data);
  ASSERT_EQ(status, 0);

  const Screenshot before = Load(shots / ("spell_" + std::to_string(kBeforeFrame) + ".png"));
  const Screenshot during = Load(shots / ("spell_" + std::to_string(kDuringFrame) + ".png"));
  const Screenshot after = Load(shots / ("spell_" + std::to_string(kAfterFrame) + ".png"));
  ASSERT_NE(before.image, nullptr);
  ASSERT_NE(during.image, nullptr);
  ASSERT_NE(after.image, nullptr);

  // Open arena, away from the fighters, their shots and the panels.
  const int points[][2] = {{600, 300}, {460, 440}, {40, 440}, {600, 200}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    EXPECT_TRUE(IsDarkened(during.At(p[0], p[1]), before.At(p[0], p[1])))
        << std::hex << during.At(p[0], p[1]) << " from " << before.At(p[0], p[1]);
    EXPECT_EQ(after.At(p[0], p[1]), before.At(p[0], p[1]));
  }
  // The caster's face: cell 0 standing, cell 2 in a spell card.
  const uint32_t standing = standin::CellColor("Resource\\face_00.dat", 0);
  EXPECT_EQ(before.At(63, 47), standing);
  EXPECT_EQ(during.At(63, 47), standin::CellColor("Resource\\face_00.dat", 2));
  EXPECT_EQ(after.At(63, 47), standing);
}

}  // namespace
