// A spell card declared from the keyboard on the real program, through
// korvanth-headless on stand-in data: the arena darkens while the card runs,
// the caster's face shows the card, and the arena lights up again once the
// card is over. Screenshots are kept in the build tree (screenshots/).
//
// As in the head-up display's screenshots, the run uses stand-in data whose
// display frame is all colour key, so the arena shows through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/pixel_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// S is game button 5, the spell card, in the default key configuration.
constexpr int kDeclareFrame = 320;
constexpr int kBeforeFrame = 310;
constexpr int kDuringFrame = 400;  // after the declaration's freeze
constexpr int kAfterFrame = 890;   // the 401 updates of character 0's card are over

// The stand-in Resource folder linked file by file, with an open frame.
fs::path DataWithOpenFrame() {
  fs::path dir = testsupport::FreshWorkDir("spell");
  testsupport::LinkStandinFiles(dir.string());
  testsupport::WriteFlatPng(dir / "Resource" / "fram.dat", 0x00FF00);
  std::ofstream(dir / "spell.txt") << kDeclareFrame << " S\n";
  return dir;
}

// Each channel of the lit colour at 96 / 255, give or take the rounding.
bool IsDarkened(uint32_t dark, uint32_t lit) {
  return testsupport::ChannelsNear(dark, testsupport::Mixed(lit, 0, 96), 1);
}

TEST(SpellCardRun, TheArenaDarkensWhileTheDeclaredCardRunsAndLightsUpAfter) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path data = DataWithOpenFrame();
  std::string arguments = "--dir '" + data.string() + "' --input '" +
                          (data / "spell.txt").string() + "' --frames " +
                          std::to_string(kAfterFrame) + " --battle \"players=2 chars=0,2 arena=2\"";
  for (int frame : {kBeforeFrame, kDuringFrame, kAfterFrame}) {
    arguments += ScreenshotAt(frame, shots / ("spell_" + std::to_string(frame) + ".png"));
  }
  const int status = RunHeadless(arguments);
  fs::remove_all(data);
  ASSERT_EQ(status, 0);

  const testsupport::Screenshot before =
      testsupport::LoadScreenshot(shots / ("spell_" + std::to_string(kBeforeFrame) + ".png"));
  const testsupport::Screenshot during =
      testsupport::LoadScreenshot(shots / ("spell_" + std::to_string(kDuringFrame) + ".png"));
  const testsupport::Screenshot after =
      testsupport::LoadScreenshot(shots / ("spell_" + std::to_string(kAfterFrame) + ".png"));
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
