// Team assignment and arena select: the team check, the shared cursor, the
// arena choice, the countdown into the battle and the Back roads.
#include <gtest/gtest.h>

#include <vector>

#include "core/loop_state.h"
#include "core/music.h"
#include "core/selection_state.h"
#include "frontend/arena_select.h"
#include "frontend/menu_cursor.h"
#include "frontend_kit.h"
#include "platform/render/image.h"

namespace {

// Start fills the teams for as many slots as given, turns team mode on and enters team assign. It
// then idles 30 frames so the next Frame comes after them with nothing pressed.
class TeamAssign : public FrontendKit {
 protected:
  void Start(std::vector<int32_t> teams) {
    g_PlayerCount = static_cast<int32_t>(teams.size());
    g_TeamMode = 1;
    for (size_t slot = 0; slot < teams.size(); ++slot) g_Team[slot] = teams[slot];
    Enter(SCENE_TEAM_ASSIGN, 1);
    Idle(30);
  }
};

// Team values are 0 and 1. B1 is accepted only if both values occur among the slots in play. For
// example, {1, 1, 0} decides and {1, 1, 1} does not.
TEST_F(TeamAssign, DecidesOnlyWhenBothTeamsHaveMembers) {
  struct Case {
    std::vector<int32_t> teams;
    bool decides;
  };
  const Case cases[] = {
      {{0, 0}, false}, {{1, 1, 1}, false}, {{0, 0, 0, 0}, false},
      {{0, 1}, true},  {{1, 1, 0}, true},  {{0, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    Start(c.teams);
    Frame({{0, IN_B1}});
    EXPECT_EQ(g_SceneClock == -8, c.decides) << "teams of " << c.teams.size();
    if (!c.decides) continue;
    Frame();
    EXPECT_EQ(g_SceneId, SCENE_ARENA_SELECT);
  }
}

// All human pads move one shared cursor over the three slots. Pad 1 left from 0 wraps to 2, and
// pad 2 right from 2 wraps to 0. Down sets the team of the slot under the cursor to 1.
TEST_F(TeamAssign, EveryHumanDrivesOneCursorThatWrapsOverTheSlotsInPlay) {
  Start({0, 0, 0});
  EXPECT_EQ(g_MenuCursor, 0);
  Frame({{1, IN_LEFT}});
  EXPECT_EQ(g_MenuCursor, 2);
  Frame({{0, IN_DOWN}});
  EXPECT_EQ(g_Team[2], 1);
  Frame({{2, IN_RIGHT}});
  EXPECT_EQ(g_MenuCursor, 0);
  // Slot 1 becomes CPU. Its pad is ignored, but pad 0 can still move onto it and change its team.
  g_CpuControlled[1] = 1;
  Frame({{1, IN_DOWN}});  // a CPU slot's own pad does nothing
  EXPECT_EQ(g_Team[0], 0);
  Frame({{0, IN_RIGHT}});
  Frame({{0, IN_DOWN}});  // but a human can move it
  EXPECT_EQ(g_Team[1], 1);
}

// Pad 0 accepts while pad 1 presses up on slot 1, the only team-1 member. The acceptance stands
// and the later press is not applied.
TEST_F(TeamAssign, AcceptedTeamsCannotBeEmptiedLaterInTheSameFrame) {
  Start({0, 1});
  Frame({{0, IN_RIGHT}});
  ASSERT_EQ(g_MenuCursor, 1);
  Frame({{0, IN_B1}, {1, IN_UP}});
  EXPECT_EQ(g_SceneClock, -8);
  EXPECT_EQ(g_Team[1], 1);
}

// Pad 0's Back comes before pad 1's B1, so the scene leaves with clock -15. Select states, CPU
// flags, costume slots and costume marks are cleared, while the teams survive.
TEST_F(TeamAssign, BackReturnsToTeamCharacterSelectWithTheChoicesCleared) {
  Start({0, 1, 1});
  for (int32_t slot = 0; slot < 3; ++slot) g_SelectState[slot] = SELECT_DONE;
  g_CpuControlled[2] = 1;
  g_CostumeTaken[3][1] = 1;
  g_CostumeSlot[2] = 1;
  Frame({{0, IN_B2}, {1, IN_B1}});
  EXPECT_EQ(g_SceneClock, -15);
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(g_SelectState[slot], SELECT_ABSENT);
    EXPECT_EQ(g_CpuControlled[slot], 0);
    EXPECT_EQ(g_CostumeSlot[slot], 0);
  }
  EXPECT_EQ(g_CostumeTaken[3][1], 0);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_TEAM_CHARACTER_SELECT);
  EXPECT_EQ(g_Team[1], 1);  // teams are kept for the next time
}

class ArenaSelect : public FrontendKit {
 protected:
  // Two players, so slots 0 and 1 both give input.
  void SetUp() override {
    FrontendKit::SetUp();
    g_PlayerCount = 2;
    Enter(SCENE_ARENA_SELECT);
  }
};

// Arena 1 is never offered: left and right both toggle between 0 and 2.
TEST_F(ArenaSelect, TheChoiceAlternatesBetweenArenasZeroAndTwo) {
  struct Case {
    int32_t from;
    MenuInput input;
    int32_t to;
  };
  const Case cases[] = {
      {0, IN_RIGHT, 2},
      {2, IN_RIGHT, 0},
      {0, IN_LEFT, 2},
      {2, IN_LEFT, 0},
  };
  for (const Case& c : cases) {
    g_ArenaId = c.from;
    Frame({{1, c.input}});
    EXPECT_EQ(g_ArenaId, c.to) << "from " << c.from << " input " << c.input;
  }
}

// Over 300 rerolls a 2:1 split expects 200 zeros. The bounds 160..240 allow for chance.
TEST_F(ArenaSelect, HeldRandomButtonPicksArenaZeroTwiceAsOftenAsTwo) {
  int32_t zeros = 0;
  for (int32_t frame = 1; frame <= 300; ++frame) {
    Frame({{0, IN_B3, frame}});
    ASSERT_TRUE(g_ArenaId == 0 || g_ArenaId == 2);
    zeros += g_ArenaId == 0;
  }
  EXPECT_GT(zeros, 160);
  EXPECT_LT(zeros, 240);
}

TEST_F(ArenaSelect, CountdownRunsSeventyFramesIntoTheBattle) {
  WriteLoadingPictures();
  // With -1, no picture is found until the countdown loads one.
  g_LoadingPicture = -1;
  Frame({{0, IN_B1}});  // frame 1
  EXPECT_EQ(g_StartCountdown, 69);
  for (int32_t frame = 2; frame <= 70; ++frame) {
    // Right and B2 during the countdown change neither the arena nor the scene.
    Frame({{0, IN_RIGHT}, {1, IN_B2}});  // ignored while counting
    if (frame == 39) {
      // The loading picture is absent on frame 39 and present from frame 40.
      EXPECT_EQ(kit::FindImage(g_LoadingPicture), nullptr);
    }
    if (frame == 40) {
      EXPECT_NE(kit::FindImage(g_LoadingPicture), nullptr);
    }
    // The screen is captured only on frame 69, one frame before the battle starts on frame 70.
    EXPECT_EQ(captured, frame == 69) << "frame " << frame;
    if (frame < 70) {
      EXPECT_EQ(g_SceneId, SCENE_ARENA_SELECT);
    }
  }
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(g_ArenaId, 0);
  // The picture is freed once the battle set is loaded.
  EXPECT_EQ(kit::FindImage(g_LoadingPicture), nullptr);
}

// Within one frame the first slot's action wins. Pad 0's B1 starts the countdown (clock 32), while
// pad 0's B2 goes back (clock -8) and starts no countdown.
TEST_F(ArenaSelect, TheFirstSlotToActInAFrameWins) {
  Frame({{0, IN_B1}, {1, IN_B2}});
  EXPECT_EQ(g_StartCountdown, 69);
  EXPECT_EQ(g_SceneClock, 32);

  // The countdown is cleared by hand so the second half starts without one.
  g_StartCountdown = 0;
  Enter(SCENE_ARENA_SELECT);
  Frame({{0, IN_B2}, {1, IN_B1}});
  EXPECT_EQ(g_StartCountdown, 0);
  EXPECT_EQ(g_SceneClock, -8);
}

// In team mode Back takes clock -12 to team assign and keeps selections and costume marks. In a
// free-for-all it takes -8 to character select and clears both.
TEST_F(ArenaSelect, BackKeepsTheTeamsButClearsAFreeForAllsChoices) {
  struct Case {
    int32_t teamMode;
    int32_t due;
    int32_t next;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {1, -12, SCENE_TEAM_ASSIGN, SELECT_DONE},
      {0, -8, SCENE_CHARACTER_SELECT, SELECT_ABSENT},
  };
  for (const Case& c : cases) {
    g_TeamMode = c.teamMode;
    g_SelectState[1] = SELECT_DONE;
    g_CostumeTaken[0][2] = 1;
    Enter(SCENE_ARENA_SELECT);
    Frame({{0, IN_B2}});
    EXPECT_EQ(g_SceneClock, c.due);
    EXPECT_EQ(g_SelectState[1], c.stateAfter);
    // The mark survives exactly when team mode is 1, so teamMode doubles as the expected mark.
    EXPECT_EQ(g_CostumeTaken[0][2], c.teamMode);
    Frame();
    EXPECT_EQ(g_SceneId, c.next);
  }
}

}  // namespace
