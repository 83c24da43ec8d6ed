// The character select's slot rules: joining, deciding, CPU slots chosen by
// a decided human, cancelling, and the roads out of the screen.
#include "frontend/character_select.h"

#include <gtest/gtest.h>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "frontend/menu_cursor.h"
#include "frontend_kit.h"

namespace {

// Drives the character select a frame at a time; the selection arrays it checks are global, so
// each test starts from the fixture's reset state.
class CharacterSelect : public FrontendKit {
 protected:
  // Sets the player count before entering the scene; the scene defaults to the versus character
  // select.
  void Start(int32_t players, int32_t sceneId = SCENE_CHARACTER_SELECT) {
    g_PlayerCount = players;
    Enter(sceneId);
  }
  // A press of one input of one slot, released in the frame after.
  void Tap(int32_t slot, MenuInput input) {
    // The empty frame releases the input, so a later press of the same input counts as a new
    // press.
    Frame({{slot, input}});
    Frame();
  }
  int32_t State(int32_t slot) const { return g_SelectState[slot]; }
};

TEST_F(CharacterSelect, OneHumanChoosesForTheCpuSlotAndCompletesTheScreen) {
  struct Case {
    int32_t sceneId;
    int32_t due;  // the change code as the next frame finds it
    int32_t next;
  };
  const Case cases[] = {
      {SCENE_CHARACTER_SELECT, -8, SCENE_ARENA_SELECT},
      {SCENE_TEAM_CHARACTER_SELECT, -12, SCENE_TEAM_ASSIGN},
  };
  for (const Case& c : cases) {
    // Selection state is global and the first case changes it, so each case starts from a reset.
    ResetSelectionState();
    Start(2, c.sceneId);
    // The first press of button 1 only joins the slot; a second press decides the character.
    Tap(0, IN_B1);
    EXPECT_EQ(State(0), SELECT_CHOOSING);
    Frame({{0, IN_RIGHT}});
    Frame({{0, IN_B1}});
    EXPECT_EQ(State(0), SELECT_DONE);
    EXPECT_EQ(g_Players[0].characterId, 2);
    EXPECT_EQ(g_CostumeTaken[2][0], 1);
    // In the same frame the absent slot waits for the decided human.
    EXPECT_EQ(State(1), SELECT_CPU_PENDING);
    // The first input after the human decides marks slot 1 as CPU-controlled; the next Right moves
    // slot 1's cursor, giving character 3.
    Frame({{0, IN_RIGHT}});
    EXPECT_EQ(g_CpuControlled[1], 1);
    Frame({{0, IN_RIGHT}});
    EXPECT_EQ(g_Players[1].characterId, 3);
    Frame({{0, IN_B1}});
    EXPECT_EQ(State(1), SELECT_CPU_DONE);
    // Costume 0 of character 0 was slot 0's when slot 1 was first served.
    EXPECT_EQ(g_CostumeSlot[1], 1);
    EXPECT_EQ(g_CostumeTaken[3][1], 1);
    EXPECT_TRUE(captured);
    EXPECT_EQ(g_SceneClock, c.due);
    // The change code takes effect in the following frame, which enters the next scene with its
    // clock at 1.
    Frame();
    EXPECT_EQ(g_SceneId, c.next);
    EXPECT_EQ(g_SceneClock, 1);
  }
}

TEST_F(CharacterSelect, NoInputIsTakenUntilTheClockPassesThirty) {
  Start(2);
  // A press while the clock is still 30 is ignored; after one more frame the same press makes the
  // slot join.
  g_SceneClock = 30;
  Frame({{0, IN_B1}});
  EXPECT_EQ(State(0), SELECT_ABSENT);
  Frame();
  Frame({{0, IN_B1}});
  EXPECT_EQ(State(0), SELECT_CHOOSING);
}

TEST_F(CharacterSelect, CpuSlotsAreChosenForOneAtATimeInSlotOrder) {
  Start(4);
  Tap(0, IN_B1);
  Tap(0, IN_B1);
  for (int32_t slot = 1; slot < 4; ++slot) EXPECT_EQ(State(slot), SELECT_CPU_PENDING);
  for (int32_t slot = 1; slot < 4; ++slot) {
    Frame({{0, IN_LEFT}});
    // Only the slot being served may move its cursor; the later CPU slots keep cursor 0 until
    // their turn comes.
    for (int32_t other = slot + 1; other < 4; ++other) {
      EXPECT_EQ(g_CharacterCursor[other], 0) << "slot " << other << " edited out of turn";
    }
    EXPECT_EQ(g_CharacterCursor[slot], 3);
    // The change code appears only once the last CPU slot is decided.
    EXPECT_NE(g_SceneClock, -8);
    Frame({{0, IN_B1}});
    EXPECT_EQ(State(slot), SELECT_CPU_DONE);
  }
  EXPECT_EQ(g_SceneClock, -8);
  // Three slots on character 3 hold three different costumes.
  EXPECT_EQ(g_CostumeTaken[3][0] + g_CostumeTaken[3][1] + g_CostumeTaken[3][2], 3);
}

TEST_F(CharacterSelect, TwoSlotsOnOneCharacterCannotHoldTheSameCostume) {
  Start(3);
  // Both slots join in the same frame; then only slot 0 decides, taking costume 0 of character 0.
  Frame({{0, IN_B1}, {1, IN_B1}});
  Frame();
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_CostumeSlot[0], 0);
  // Slot 1 comes after slot 0 and steps off the costume in the same frame.
  EXPECT_EQ(g_CostumeSlot[1], 1);
  Frame();
  Frame({{1, IN_UP}});
  EXPECT_EQ(g_CostumeSlot[1], 3);
  Frame({{1, IN_B1}});
  EXPECT_EQ(g_CostumeTaken[0][3], 1);
  // Cancelling frees the costume for the others.
  Frame();
  Frame({{0, IN_B2}});
  EXPECT_EQ(State(0), SELECT_CHOOSING);
  EXPECT_EQ(g_CostumeTaken[0][0], 0);
  EXPECT_EQ(g_CostumeTaken[0][3], 1);
}

// Slot 0 decides; slot 1 is then served as a CPU on character 2 with costume 1, while slot 2 is
// still pending when slot 0 cancels.
TEST_F(CharacterSelect, ADecidedHumanCancellingSendsTheCpuSlotsBack) {
  Start(3);
  Tap(0, IN_B1);
  Tap(0, IN_B1);
  Frame();
  Frame({{0, IN_RIGHT}});
  Frame({{0, IN_B1}});
  ASSERT_EQ(State(1), SELECT_CPU_DONE);
  ASSERT_EQ(g_CostumeTaken[2][1], 1);
  Frame();
  Frame({{0, IN_B2}});
  EXPECT_EQ(State(0), SELECT_CHOOSING);
  for (int32_t slot = 1; slot < 3; ++slot) {
    EXPECT_EQ(State(slot), SELECT_ABSENT);
    EXPECT_EQ(g_CpuControlled[slot], 0);
  }
  EXPECT_EQ(g_CostumeTaken[0][0], 0);
  EXPECT_EQ(g_CostumeTaken[2][1], 0);
  // They wait again as soon as nobody is choosing.
  Tap(0, IN_B1);
  EXPECT_EQ(State(1), SELECT_CPU_PENDING);
  EXPECT_EQ(State(2), SELECT_CPU_PENDING);
}

TEST_F(CharacterSelect, BothButtonsInOneFrameLeaveNoCostumeMarked) {
  Start(2);
  Tap(1, IN_B1);
  // Button 1 and button 2 in the same frame end with the slot absent and its costume unmarked.
  Frame({{1, IN_B1}, {1, IN_B2}});
  EXPECT_EQ(State(1), SELECT_ABSENT);
  EXPECT_EQ(g_CostumeTaken[0][0], 0);
}

TEST_F(CharacterSelect, AnAbsentSlotsBackLeavesForThePlayerCountWhileOthersChoose) {
  Start(3);
  // A nonzero memory value lets the test see the exit reset it to 0.
  g_MenuCursorMemory = 1;
  Tap(1, IN_B1);
  // Slot 0 has not joined, so its button 2 leaves the screen (change code -15) even while slot 1
  // is choosing.
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_SceneClock, -15);
  EXPECT_TRUE(captured);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_PLAYER_COUNT);
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(State(slot), SELECT_ABSENT);
    EXPECT_EQ(g_CpuControlled[slot], 0);
  }
  EXPECT_EQ(g_MenuCursorMemory, 0);
}

TEST_F(CharacterSelect, HandicapPanelOpensWithButtonFourAndTakesTheSlotsInput) {
  Start(2);
  Tap(0, IN_B1);
  Frame({{0, IN_B4}});
  EXPECT_EQ(g_HandicapPanelOpen[0], 1);
  // While the panel is open, Right changes the handicap spell stock instead of the character
  // cursor.
  Frame({{0, IN_RIGHT}});
  EXPECT_EQ(g_HandicapSpellStock[0], 2);
  EXPECT_EQ(g_CharacterCursor[0], 0);
  Frame({{0, IN_B1}});  // closes the panel, decides nothing
  EXPECT_EQ(g_HandicapPanelOpen[0], 0);
  EXPECT_EQ(State(0), SELECT_CHOOSING);
}

TEST_F(CharacterSelect, ButtonTwoOnACpuSlotsPanelClosesItAndCancelsOnlyAnEarlierHuman) {
  struct Case {
    int32_t human;
    int32_t cpu;
    int32_t humanStateAfter;
  };
  // Human on slot 0 and CPU on slot 1 leaves the human decided; human on slot 1 and CPU on slot 0
  // sends the human back to choosing.
  const Case cases[] = {{0, 1, SELECT_DONE}, {1, 0, SELECT_CHOOSING}};
  for (const Case& c : cases) {
    ResetSelectionState();
    Start(2);
    Tap(c.human, IN_B1);
    Tap(c.human, IN_B1);
    ASSERT_EQ(State(c.cpu), SELECT_CPU_PENDING);
    Frame({{c.human, IN_B4}});
    ASSERT_EQ(g_HandicapPanelOpen[c.cpu], 1);
    Frame();
    Frame({{c.human, IN_B2}});
    EXPECT_EQ(g_HandicapPanelOpen[c.cpu], 0);
    EXPECT_EQ(State(c.human), c.humanStateAfter) << "human on slot " << c.human;
  }
}

TEST_F(CharacterSelect, StoryTypeHasOnlySlotZeroAndGoesBackToTheModeMenu) {
  Start(1, SCENE_STORY_CHARACTER_SELECT);
  // The cursor is set to 2 so that the return to the mode menu can be seen to reset it to 0.
  g_MenuCursor = 2;
  // In the story type slot 0 is choosing after one frame, with no press.
  Frame();
  EXPECT_EQ(State(0), SELECT_CHOOSING);
  Frame({{0, IN_RIGHT}});
  EXPECT_EQ(g_Players[0].characterId, 2);
  Frame({{0, IN_B2}});
  EXPECT_EQ(g_SceneId, SCENE_MODE_SELECT);
  EXPECT_EQ(g_MenuCursor, 0);
  EXPECT_TRUE(captured);
}

}  // namespace
