// The road into a battle on the real program: korvanth-headless with an
// input script on the stand-in data, from the opening logo through the
// menus into the battle scene, the Back roads, and the attract demo.
//
// How the frames follow from the scenes' timing: frame n of the loop runs
// the opening logo at clock n - 1, so the logo hands over at frame 451 and
// the title runs clock c at frame 451 + c. A menu takes input once its clock
// passes 30. A change asked for in frame F (code -9, -13 or -16) is carried
// out in frame F + 1, whose scene change sets clock 0; the new scene then
// runs clock c at frame F + 1 + c. A press is a key held for one frame; a
// second press needs a frame up between.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "headless_tool.h"
#include "standin_colors.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;

// (first frame, scene id) of every stretch of frames in one scene.
using SceneRuns = std::vector<std::pair<int, int32_t>>;

class RoadIntoBattle : public ScriptedRun {
 protected:
  // Runs the program for `frames` frames with this input script; the scene
  // runs of its trace.
  SceneRuns Run(int frames, const std::string& script, const std::string& extra = "") const {
    const SceneTrace trace = ScriptedRun::Run(frames, script, extra);
    EXPECT_EQ(trace.lastFrame, frames) << "the trace ends early";
    return trace.runs;
  }
};

// Title: Z at clock 31 opens the menu, Z at 33 chooses play. Play-mode menu
// from frame 485: Down at clock 31 to free-for-all, Z at 33. Player count
// from 519: Z at 31 for two players. Character select from 551: slot 0
// joins at clock 31, decides at 33, which makes slot 1 a CPU slot, and
// decides that slot at 35. Arena select from 587: Z at clock 31 starts the
// 70-frame countdown, whose first value 69 is seen in that frame: the
// battle is handed over 69 frames later.
constexpr const char* kFreeForAllScript = R"(
482 Z
484 Z
516 Down
518 Z
550 Z
582 Z
584 Z
586 Z
618 Z
)";

TEST_F(RoadIntoBattle, FreeForAllFromTheLogoIntoTheBattle) {
  const SceneRuns expected = {{1, 9}, {451, 0}, {485, 1}, {519, 8}, {551, 2}, {587, 3}, {687, 4}};
  EXPECT_EQ(Run(700, kFreeForAllScript), expected);
}

// As the free-for-all up to the play-mode menu, then team battle (two
// Downs); team character select from 553; team assignment from 589, where
// Down at clock 31 puts slot 0 into team 1 and Z at 33 accepts the teams;
// arena select from 623.
TEST_F(RoadIntoBattle, TeamBattleFromTheLogoIntoTheBattle) {
  const std::string script = R"(
482 Z
484 Z
516 Down
518 Down
520 Z
552 Z
584 Z
586 Z
588 Z
620 Down
622 Z
654 Z
)";
  const SceneRuns expected = {{1, 9},    {451, 0},  {485, 1}, {521, 8},
                              {553, 12}, {589, 13}, {623, 3}, {723, 4}};
  EXPECT_EQ(Run(740, script), expected);
}

// X on an absent slot leaves character select (from 551) at its clock 31;
// the player count takes Back from clock 31, the play-mode menu from 21.
// The title then opens with its menu on the first item, so a single Z at
// its clock 31 chooses play.
TEST_F(RoadIntoBattle, BackRoadsFromCharacterSelectToTheTitle) {
  const std::string script = R"(
482 Z
484 Z
516 Down
518 Z
550 Z
582 X
614 X
636 X
668 Z
)";
  const SceneRuns expected = {{1, 9},   {451, 0}, {485, 1}, {519, 8}, {551, 2},
                              {583, 8}, {615, 1}, {637, 0}, {669, 1}};
  EXPECT_EQ(Run(680, script), expected);
}

// The idle title counts the attract timer from clock 31 (frame 482) and
// starts the demo at 1400, frame 1881. Input ends it on the frame after
// the input is let go, back at the opening logo.
TEST_F(RoadIntoBattle, AttractDemoStartsByItselfAndEndsOnInput) {
  const std::string script = "2000-2010 Z\n";
  const SceneRuns expected = {{1, 9}, {451, 0}, {1881, 4}, {2011, 9}};
  EXPECT_EQ(Run(2020, script), expected);
}

// F2 on the closed menu starts the lead-in at once (timer 1341 in that
// frame); the demo follows 59 frames later. Held before the title takes
// input, it waits for clock 31.
TEST_F(RoadIntoBattle, F2StartsTheDemoLeadIn) {
  const SceneRuns expected = {{1, 9}, {451, 0}, {541, 4}};
  EXPECT_EQ(Run(560, "470-482 F2\n"), expected);
}

// Screenshots of the title with its menu open, of character select with a
// decided human and the CPU slot it chooses for, and of arena select on
// arena 2, kept in the build tree (screenshots/) for a look. Each is checked
// where a stand-in cell shows its own colour.
TEST_F(RoadIntoBattle, ScreenshotsOfTitleCharacterSelectAndArenaSelect) {
  const std::string script = R"(
482 Z
522 Z
554 Down
556 Z
588 Z
620 Z
622 Right
624 Z
626 Right
642 Z
674 Right
)";
  const fs::path shots = testsupport::ScreenshotsDir();
  const fs::path title = shots / "title.png";
  const fs::path select = shots / "character_select.png";
  const fs::path arena = shots / "arena_select.png";
  const SceneRuns expected = {{1, 9}, {451, 0}, {523, 1}, {557, 8}, {589, 2}, {643, 3}};
  EXPECT_EQ(Run(700, script,
                ScreenshotAt(520, title) + ScreenshotAt(640, select) + ScreenshotAt(690, arena)),
            expected);
  EXPECT_EQ(testsupport::PixelOf(title, 140, 130), standin::CellColor("Resource\\logo00.dat", 0));
  EXPECT_EQ(testsupport::PixelOf(select, 59, 174), standin::CellColor("Resource\\p_num.dat", 0));
  EXPECT_EQ(testsupport::PixelOf(select, 624, 174), standin::CellColor("Resource\\p_num.dat", 4));
  EXPECT_EQ(testsupport::PixelOf(arena, 190, 260), standin::CellColor("Resource\\mapt.dat", 2));
}

}  // namespace
