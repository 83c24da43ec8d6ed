// A story run on korvanth-headless with the stand-in data: the first
// stage's dialogue, pressed through, opens its battle; left alone, it waits
// on its first page. Screenshots of two pages and of the waiting one (kept in
// the build tree, screenshots/) show each speaker's portrait in front and its
// glyph set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// The stand-in glyph sheets mark each glyph's top-left pixel with its cell.
uint32_t GlyphMark(char set, int code) {
  const int index = code - 0x8140;
  return standin::CellColor(
      std::string("Resource\\Fnt\\fnt_") + set + std::to_string(index / 1764) + ".dat",
      index % 1764);
}

// The scene clock of every frame of a run.
std::vector<int> Clocks(const fs::path& trace) {
  std::vector<int> clocks;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int frame = 0, scene = 0, clock = 0;
    fields >> frame >> scene >> clock;
    EXPECT_EQ(scene, 4) << "frame " << frame;
    clocks.push_back(clock);
  }
  return clocks;
}

// korvanth-headless on the stand-in data; its exit code.
int Headless(const std::string& arguments) {
  return RunHeadless("--dir '" + testsupport::StandinGameDir() + "' " + arguments);
}

int RunStory(const fs::path& work, const std::string& name, const std::string& script,
             const std::string& extra = "") {
  std::ofstream(work / (name + ".in")) << script;
  return Headless("--frames 600 --story 1 --input '" + (work / (name + ".in")).string() +
                  "' --trace '" + (work / (name + ".txt")).string() + "' " + extra);
}

TEST(StoryScreenshots, TheFirstStagesDialogueOpensItsBattleOnlyWhenPressedThrough) {
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path work = testsupport::FreshWorkDir("story");
  // Z (button 1) once on the first page, once after player 1 has come in,
  // then through the rest of the scene: two more pages, and the empty page
  // that stands before the end mark because the script puts it on a line
  // of its own. The last press, at 420, ends the scene.
  const std::string presses = "200 Z\n300 Z\n340 Z\n380 Z\n420 Z\n";
  ASSERT_EQ(RunStory(work, "pressed", presses,
                     ScreenshotAt(190, shots / "story_190.png") +
                         ScreenshotAt(240, shots / "story_240.png")),
            0);
  ASSERT_EQ(RunStory(work, "idle", "", ScreenshotAt(600, shots / "story_idle_600.png")), 0);
  const std::vector<int> pressed = Clocks(work / "pressed.txt");
  const std::vector<int> idle = Clocks(work / "idle.txt");
  fs::remove_all(work);
  ASSERT_EQ(pressed.size(), 600u);
  ASSERT_EQ(idle.size(), 600u);

  // The round clock takes over from the story sequence: the scene clock
  // starts again from 0 once the dialogue has closed, which takes the
  // 32 frames of its closing after the last press.
  int battleFrom = 0;
  for (size_t i = 1; i < pressed.size() && battleFrom == 0; ++i) {
    if (pressed[i] < pressed[i - 1]) battleFrom = static_cast<int>(i) + 1;
  }
  EXPECT_GT(battleFrom, 420 + 32);
  EXPECT_LT(battleFrom, 420 + 40);
  for (size_t i = 1; i < idle.size(); ++i) {
    EXPECT_EQ(idle[i], idle[i - 1] + 1) << "the dialogue went on by itself at frame " << i + 1;
  }

  // Between the black bars the opponent speaks first, alone, from the right,
  // in the fnt_b set ("こ"); after the player's entrance the player answers
  // from the left in the fnt_a set ("灯"), in front of the dimmed opponent
  // where the two portraits overlap. Left alone, the first page stays.
  const testsupport::Screenshot first = testsupport::LoadScreenshot(shots / "story_190.png");
  const testsupport::Screenshot answer = testsupport::LoadScreenshot(shots / "story_240.png");
  const testsupport::Screenshot still = testsupport::LoadScreenshot(shots / "story_idle_600.png");
  ASSERT_NE(first.image, nullptr);
  ASSERT_NE(answer.image, nullptr);
  ASSERT_NE(still.image, nullptr);
  const uint32_t opponent = standin::CellColor("Resource\\b_te.dat", 0);
  const uint32_t player = standin::CellColor("Resource\\b_ka.dat", 0);
  for (const testsupport::Screenshot* page : {&first, &still}) {
    EXPECT_EQ(page->At(100, 10), 0u);
    EXPECT_EQ(page->At(100, 470), 0u);
    EXPECT_EQ(page->At(600, 200), opponent);
    EXPECT_EQ(page->At(320, 200), opponent);
    EXPECT_EQ(page->At(30, 340), GlyphMark('b', 0x82B1));
  }
  EXPECT_EQ(answer.At(100, 200), player);
  EXPECT_EQ(answer.At(320, 200), player);
  EXPECT_EQ(answer.At(30, 340), GlyphMark('a', 0x9394));
  EXPECT_NE(answer.At(600, 200), opponent);
}

// A run starts at the prologue or before one of the battles, never in an
// aftermath, and never together with a plain battle.
TEST(StoryOption, OnlyThePrologueAndTheBattleStagesStartARun) {
  for (const std::string stage : {"0", "1", "15"}) {
    EXPECT_EQ(Headless("--frames 1 --story " + stage), 0) << stage;
  }
  for (const std::string stage : {"2", "16", "-1", "x", "1x", "''"}) {
    EXPECT_EQ(Headless("--frames 1 --story " + stage), 2) << stage;
  }
  EXPECT_EQ(Headless("--frames 1 --story 1 --battle 'players=2 chars=0,1 arena=0'"), 2);
}

}  // namespace
