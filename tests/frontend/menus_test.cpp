// The opening logo, the play-mode menu and the player count; and the menu
// drawing on the frames that carry out a scene change.
#include <gtest/gtest.h>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_cursor.h"
#include "frontend_kit.h"

namespace {

using OpeningLogo = FrontendKit;

// Entered at clock 1, the logo stays up for 449 idle frames. The 450th frame switches to the title
// with the clock back at 1 and a capture requested for the cross-fade.
TEST_F(OpeningLogo, HandsOverToTheTitleAfter450Frames) {
  Enter(SCENE_OPENING_LOGO, 1);
  Idle(449);
  EXPECT_EQ(g_SceneId, SCENE_OPENING_LOGO);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_TITLE);
  EXPECT_EQ(g_SceneClock, 1);
  EXPECT_TRUE(captured);
}

TEST_F(OpeningLogo, ButtonOneSkipsToTheFadeOutOnlyBetweenFrames21And349) {
  struct Case {
    int32_t pressAt;
    int32_t clockAfter;
  };
  // Each case enters at pressAt and presses once. Outside 21..349 the press is ignored and the
  // clock only steps by one (10→11, 20→21, 400→401). Inside that range the clock jumps to 351. At
  // 350 the clock reaches 351 by the ordinary step.
  const Case cases[] = {{10, 11}, {20, 21}, {21, 351}, {349, 351}, {350, 351}, {400, 401}};
  for (const Case& c : cases) {
    Enter(SCENE_OPENING_LOGO, c.pressAt);
    Frame({{0, IN_B1}});
    EXPECT_EQ(g_SceneClock, c.clockAfter) << "pressed at " << c.pressAt;
  }
}

class ModeSelect : public FrontendKit {
 protected:
  void SetUp() override {
    FrontendKit::SetUp();
    Enter(SCENE_MODE_SELECT, 1);
  }
};

// At clock 1 the cursor takes its memory (0). After 29 idle frames the clock has reached 31, so
// slot 1's up wraps the cursor from 0 to 3 and slot 0's down wraps it from 3 back to 0.
TEST_F(ModeSelect, CursorStartsOnTheMemoryAndWrapsBothWays) {
  Frame();
  EXPECT_EQ(g_MenuCursor, 0);
  Idle(29);
  Frame({{1, IN_UP}});
  EXPECT_EQ(g_MenuCursor, 3);
  Frame({{0, IN_DOWN}});
  EXPECT_EQ(g_MenuCursor, 0);
  Frame({{0, IN_B1}});  // the story item only answers with the cancel sound
  EXPECT_EQ(g_SceneId, SCENE_MODE_SELECT);
  // The scene is unchanged and the clock is still positive, so no change was started; changes run
  // on negative clocks.
  EXPECT_GT(g_SceneClock, 0);
}

TEST_F(ModeSelect, BattleModesLeadToThePlayerCountWithHandicapsReset) {
  struct Case {
    int32_t item;
    int32_t teamMode;
  };
  // Item 1 gives a free-for-all (team mode 0) and item 2 gives a team battle (team mode 1). The
  // scene switch itself happens on the following frame.
  for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
    Enter(SCENE_MODE_SELECT, 31);
    g_MenuCursor = c.item;
    g_StoryMode = 1;
    g_ArenaId = 2;
    g_PlayerCount = 2;
    for (int32_t slot = 0; slot < 4; ++slot) {
      g_HandicapPower[slot] = 4;
      g_HandicapSpellStock[slot] = 0;
      g_MatchesWon[slot] = 3;
    }
    Frame({{0, IN_B1}});
    EXPECT_EQ(g_TeamMode, c.teamMode);
    EXPECT_EQ(g_StoryMode, 0);
    Frame();
    EXPECT_EQ(g_SceneId, SCENE_PLAYER_COUNT);
    EXPECT_EQ(g_ArenaId, 0);
    // Only the slots of the last match's count are reset.
    for (int32_t slot = 0; slot < 4; ++slot) {
      // g_PlayerCount was 2, so slots 0 and 1 get power 2, spell stock 1 and no wins, while slots
      // 2 and 3 keep 4, 0 and 3.
      const bool reset = slot < 2;
      EXPECT_EQ(g_HandicapPower[slot], reset ? 2 : 4);
      EXPECT_EQ(g_HandicapSpellStock[slot], reset ? 1 : 0);
      EXPECT_EQ(g_MatchesWon[slot], reset ? 0 : 3);
    }
  }
}

// Idle(19) from clock 1 brings the clock to 20, where B2 is ignored and the clock steps to 21. B2
// at 21 sets -15, and the next frame carries out the change to the title with cursor memory 1 and
// the highlight timer one short of its slide length.
TEST_F(ModeSelect, BackIsTakenFromClock21AndOpensTheTitleMenuOnItsFirstItem) {
  Idle(19);
  Frame({{0, IN_B2}});  // clock 20
  EXPECT_EQ(g_SceneClock, 21);
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_SceneClock, -15);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_TITLE);
  EXPECT_EQ(g_MenuCursorMemory, 1);
  EXPECT_EQ(g_HighlightTimer, HIGHLIGHT_SLIDE_FRAMES - 1);
}

class PlayerCount : public FrontendKit {
 protected:
  void SetUp() override {
    FrontendKit::SetUp();
    Enter(SCENE_PLAYER_COUNT, 1);
    Idle(30);
  }
};

// Slot 1's left wraps the cursor from 0 to 2 without touching g_PlayerCount, and right wraps it
// back to 0. B1 then sets the count to cursor + 2 = 2 and clears the taken costumes and the
// handicap panels.
TEST_F(PlayerCount, CursorWrapsAndTheCountIsSetOnlyByButtonOne) {
  g_PlayerCount = 3;
  Frame({{1, IN_LEFT}});
  EXPECT_EQ(g_MenuCursor, 2);
  EXPECT_EQ(g_PlayerCount, 3);
  Frame({{0, IN_RIGHT}});
  EXPECT_EQ(g_MenuCursor, 0);
  g_CostumeTaken[3][2] = 1;
  g_HandicapPanelOpen[1] = 1;
  g_HandicapPanelRow[1] = 1;
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_PlayerCount, 2);
  EXPECT_EQ(g_CostumeTaken[3][2], 0);
  EXPECT_EQ(g_HandicapPanelOpen[1], 0);
  EXPECT_EQ(g_HandicapPanelRow[1], 0);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_CHARACTER_SELECT);
}

TEST_F(PlayerCount, TeamBattleGoesToTeamCharacterSelect) {
  g_TeamMode = 1;
  Frame({{0, IN_RIGHT}});
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_PlayerCount, 3);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_TEAM_CHARACTER_SELECT);
}

// B2 clears team mode and the mode menu's cursor memory, so after the change the mode menu opens
// with its cursor on 0.
TEST_F(PlayerCount, BackReturnsToThePlayModeMenuAsAFreeForAll) {
  g_TeamMode = 1;
  g_MenuCursorMemory = 2;
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_TeamMode, 0);
  EXPECT_EQ(g_MenuCursorMemory, 0);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_MODE_SELECT);
  Frame();
  EXPECT_EQ(g_MenuCursor, 0);
}

TEST(ClockPhase, NegativeClocksStayInsideTheirTables) {
  struct Case {
    int32_t clock;
    int32_t period;
    int32_t phase;
  };
  const Case cases[] = {
      {-8, 256, 248}, {-12, 256, 244}, {-15, 256, 241}, {-16, 256, 240}, {-15, 64, 49},
      {-16, 64, 48},  {0, 64, 0},      {63, 64, 63},    {64, 64, 0},     {300, 256, 44},
  };
  // ClockPhase works like a non-negative modulo. For example, -15 with period 256 gives 241, with
  // period 64 it gives 49, and 300 with 256 gives 44.
  for (const Case& c : cases) EXPECT_EQ(ClockPhase(c.clock, c.period), c.phase);
}

using ChangeFrames = FrontendKit;

// On the frame that carries out a change the scene finds its clock at -8,
// -12 or -15, switches, and still draws its own picture with that clock:
// under the sanitizers a look-up outside a table fails here too.
TEST_F(ChangeFrames, EachSceneCarriesOutItsDueChanges) {
  struct Case {
    int32_t scene;
    int32_t after8;
    int32_t after12;
    int32_t after15;
  };
  // Each row lists what a scene becomes at clocks -8, -12 and -15. The story select and the
  // opening logo keep their own id at all three.
  const Case cases[] = {
      {SCENE_TITLE, SCENE_MODE_SELECT, SCENE_OPTIONS, SCENE_EXIT},
      {SCENE_MODE_SELECT, SCENE_PLAYER_COUNT, SCENE_MODE_SELECT, SCENE_TITLE},
      {SCENE_PLAYER_COUNT, SCENE_CHARACTER_SELECT, SCENE_TEAM_CHARACTER_SELECT, SCENE_MODE_SELECT},
      {SCENE_CHARACTER_SELECT, SCENE_ARENA_SELECT, SCENE_TEAM_ASSIGN, SCENE_PLAYER_COUNT},
      {SCENE_TEAM_CHARACTER_SELECT, SCENE_ARENA_SELECT, SCENE_TEAM_ASSIGN, SCENE_PLAYER_COUNT},
      {SCENE_STORY_CHARACTER_SELECT, SCENE_STORY_CHARACTER_SELECT, SCENE_STORY_CHARACTER_SELECT,
       SCENE_STORY_CHARACTER_SELECT},
      {SCENE_TEAM_ASSIGN, SCENE_ARENA_SELECT, SCENE_TEAM_ASSIGN, SCENE_TEAM_CHARACTER_SELECT},
      {SCENE_ARENA_SELECT, SCENE_CHARACTER_SELECT, SCENE_TEAM_ASSIGN, SCENE_ARENA_SELECT},
      {SCENE_OPENING_LOGO, SCENE_OPENING_LOGO, SCENE_OPENING_LOGO, SCENE_OPENING_LOGO},
  };
  for (const Case& c : cases) {
    // Clocks -16 and -100 start no change, so the scene id must stay as it was.
    const int32_t expected[] = {c.after8, c.after12, c.after15, c.scene, c.scene};
    const int32_t clocks[] = {-8, -12, -15, -16, -100};
    for (int32_t i = 0; i < 5; ++i) {
      // The reset happens for every run so that one run's selections cannot steer the next; every
      // run has two players.
      ResetSelectionState();
      g_PlayerCount = 2;
      Enter(c.scene, clocks[i]);
      Frame();
      EXPECT_EQ(g_SceneId, expected[i]) << "scene " << c.scene << " clock " << clocks[i];
    }
  }
}

}  // namespace
