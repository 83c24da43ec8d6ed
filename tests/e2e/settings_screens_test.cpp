// The options, the button settings and the exit sequence on the real
// program: korvanth-headless with an input script on the stand-in data,
// from the title's menu into the screens and out again, with the settings
// files they write and screenshots kept in the build tree (screenshots/).
//
// Timing (see road_into_battle_test.cpp): the title runs clock c at frame
// 451 + c and takes input from clock 31. Z at frame 482 opens its menu on
// the first item; two Downs reach the options, Z at 488 asks for them and
// frame 489 switches, so the options run clock c at frame 489 + c.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;

class SettingsScreens : public ScriptedRun {
 protected:
  std::string DataFile(const char* name) const {
    std::ifstream in(work_ / "game" / "Data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

int32_t Word(const std::string& bytes, size_t index) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + 4 * index, 4);
  return value;
}

constexpr const char* kIntoOptions = R"(
482 Z
484 Down
486 Down
488 Z
)";

// In the options from frame 489: Right on difficulty (clock 41), Down and
// Right on the wins (43, 45), then X jumps to Back (47) and Z saves and
// returns to the title (49), which goes on from clock 450 with its menu
// open on the options item: Z there opens them again. The settings are
// saved where Data is, in the game's folder or in a folder elsewhere that
// it is a link to (settings kept on another disk).
TEST_F(SettingsScreens, OptionsChangeSaveAndReturnToTheTitleMenu) {
  const std::string script = std::string(kIntoOptions) + R"(
530 Right
532 Down
534 Right
536 X
538 Z
545 Z
)";
  const fs::path elsewhere = work_ / "elsewhere" / "Data";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "Data a link to a folder elsewhere" : "Data in the game's folder");
    fs::remove_all(work_ / "game" / "Data");
    if (linked) {
      fs::create_directories(elsewhere);
      fs::create_symlink(elsewhere, work_ / "game" / "Data");
    }
    const SceneTrace trace = Run(560, script);
    const std::vector<std::pair<int, int32_t>> expected = {
        {1, 9}, {451, 0}, {489, 15}, {538, 0}, {546, 15}};
    EXPECT_EQ(trace.runs, expected);
    const std::string saved = DataFile("config.sav");
    ASSERT_EQ(saved.size(), 44u);
    const int32_t expectedWords[] = {2, 2, 1, 0, 0, 0, 1, 20, 19, 0, 0};
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Word(saved, i), expectedWords[i]) << i;
    EXPECT_EQ(fs::is_symlink(work_ / "game" / "Data"), linked);
    EXPECT_EQ(fs::exists(elsewhere / "config.sav"), linked);
  }
}

// Up twice reaches the button settings' row (clock 71, 73), Z opens them
// (frame 564, clock running on). Slot 0's cursor goes down to attack B and
// takes pad button 4 (A, held 572-574); joypad 2 moves its own column to
// the Vesra row and gives it pad button 7; then slot 0 goes down to Back and
// leaves with Z, back to the options on their row 9.
TEST_F(SettingsScreens, ButtonSettingsAssignPerColumnAndSaveTheKeys) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path options = shots / "options.png";
  const fs::path buttons = shots / "button_settings.png";
  const std::string script = std::string(kIntoOptions) + R"(
560 Up
562 Up
564 Z
570 Down
572-574 A
576 pad2:Down
578 pad2:Down
580 pad2:Down
582-584 pad2:B7
590 Down
592 Down
594 Down
596 Down
640 Z
)";
  const SceneTrace trace =
      Run(660, script, ScreenshotAt(555, options) + ScreenshotAt(620, buttons));
  const std::vector<std::pair<int, int32_t>> expected = {
      {1, 9}, {451, 0}, {489, 15}, {564, 16}, {640, 15}};
  EXPECT_EQ(trace.runs, expected);
  EXPECT_EQ(trace.lastClock, 660 - 489 + 1);  // the clock ran on through both switches
  const std::string keys = DataFile("key.inf");
  ASSERT_EQ(keys.size(), 80u);
  const int32_t slot0[] = {0x10, 0x80, 0x40, 0x80, 0x100};
  const int32_t slot1[] = {0x10, 0x20, 0x40, 0x400, 0x100};
  for (size_t b = 0; b < 5; ++b) {
    EXPECT_EQ(Word(keys, b), slot0[b]) << b;
    EXPECT_EQ(Word(keys, 5 + b), slot1[b]) << b;
    EXPECT_EQ(Word(keys, 10 + b), Word(keys, 15 + b)) << b;
  }
  EXPECT_TRUE(DataFile("config.sav").empty());
  // The options' title image, opaque once the header has slid in; the
  // column heading "１Ｐ" of the button settings, drawn opaque: its glyph
  // window's corner carries the glyph's cell mark.
  EXPECT_EQ(testsupport::PixelOf(options, 100 + 124, 24 + 18),
            standin::CellColor("Resource\\font04.dat", 8));
  EXPECT_EQ(testsupport::PixelOf(buttons, 54, 108),
            standin::CellColor("Resource\\Fnt\\fnt_b0.dat", 0x8250 - 0x8140));
}

// The exit item is the fourth: Up from the first wraps to it (clock 33),
// Z asks for the exit (35, frame 486) and frame 487 switches. The exit
// sequence runs clock c at frame 487 + c and quits at 120.
TEST_F(SettingsScreens, TheExitItemEndsTheProgramAfterTheExitSequence) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path title = shots / "exit_from_title.png";
  const fs::path exit = shots / "exit_sequence.png";
  const fs::path black = shots / "exit_black.png";
  const SceneTrace trace =
      Run(2000, "482 Z\n484 Up\n486 Z\n600-620 Z\n",
          ScreenshotAt(486, title) + ScreenshotAt(497, exit) + ScreenshotAt(530, black));
  const std::vector<std::pair<int, int32_t>> expected = {{1, 9}, {451, 0}, {487, 6}};
  EXPECT_EQ(trace.runs, expected);
  EXPECT_EQ(trace.lastFrame, 487 + 120);
  EXPECT_EQ(trace.lastClock, 121);
  // Ten frames in, the title's last picture is added at full strength, grown
  // by 1.8 % about the centre: (200, 120) shows what stood at (202, 122),
  // inside one square of the title's background. Once the fade is over the
  // screen is black.
  EXPECT_EQ(testsupport::PixelOf(exit, 200, 120), testsupport::PixelOf(title, 202, 122));
  EXPECT_NE(testsupport::PixelOf(exit, 200, 120), 0u);
  EXPECT_EQ(testsupport::PixelOf(black, 200, 120), 0u);
}

}  // namespace
