/*
 * Runs the play-mode menu: a four-item list moved with either of the first two pads and chosen
 * with the first pad's button 1. Choosing a battle mode or going back requests a scene change, and
 * on that change's ChangeDue frame the scene enters the player count or the title.
 * g_MenuCursorMemory carries the item the next menu scene's cursor starts on.
 */
#include "frontend/mode_select.h"

#include <cstdint>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_input.h"
#include "frontend/scene_change.h"
#include "platform/kit.h"

namespace {

enum ModeItem : int32_t {
  MODE_ITEM_STORY = 0,
  MODE_ITEM_FREE_FOR_ALL = 1,
  MODE_ITEM_TEAM = 2,
  MODE_ITEM_BACK = 3,
};

// Button 2 works from clock 21, before the general input gate opens at 31.
constexpr int32_t BACK_GATE = 20;

constexpr MenuItemRow kModeRows[MENU_ITEM_ROWS] = {
    {25, 158, 0, 4, 4},
    {35, 158, 1, 5, 5},
    {28, 158, 2, 6, 6},
    {40, 88, 4, 8, 8},
};

void MoveModeCursor() {
  const bool up = UpPressed(0) || UpPressed(1);
  const bool down = DownPressed(0) || DownPressed(1);
  if (MoveMenuCursor(up, down, MODE_ITEM_STORY, MODE_ITEM_BACK)) {
    // A step restarts the slide-in for the newly highlighted item.
    g_HighlightTimer = HIGHLIGHT_SLIDE_FRAMES;
  }
}

void ChooseBattleMode(int32_t teamMode) {
  PlaySoundEffect(SE_ENTER);
  g_TeamMode = teamMode;
  g_StoryMode = 0;
  // The player count opens with its cursor on item 0.
  g_MenuCursorMemory = 0;
  RequestSceneChange(CHANGE_CODE_A);
}

void BackToTitle() {
  PlaySoundEffect(SE_CANCEL);
  // The title reopens with its cursor on item 1.
  g_MenuCursorMemory = 1;
  RequestSceneChange(CHANGE_CODE_C);
}

void ChooseModeItem() {
  if (!ButtonPressed(0, GAME_BUTTON_ATTACK_A)) return;
  switch (g_MenuCursor) {
    case MODE_ITEM_STORY:
      // The story item only plays the cancel sound and leads nowhere.
      PlaySoundEffect(SE_CANCEL);
      return;
    case MODE_ITEM_FREE_FOR_ALL:
      ChooseBattleMode(0);
      return;
    case MODE_ITEM_TEAM:
      ChooseBattleMode(1);
      return;
    case MODE_ITEM_BACK:
      BackToTitle();
      return;
  }
}

// The handicaps and wins are reset for the slots of the count in force now,
// the count of the last match.
void EnterPlayerCount() {
  EnterScene(SCENE_PLAYER_COUNT);
  g_ArenaId = 0;
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    g_HandicapPower[slot] = 2;
    g_HandicapSpellStock[slot] = 1;
    g_MatchesWon[slot] = 0;
  }
}

}  // namespace

void RunModeSelectScene() {
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuBackground();
  // The remembered item is taken on the scene's first frame, before any input is read.
  if (g_SceneClock == 1) g_MenuCursor = g_MenuCursorMemory;
  if (g_SceneClock > INPUT_GATE) {
    MoveModeCursor();
    ChooseModeItem();
  }
  if (g_SceneClock == ChangeDue(CHANGE_CODE_A)) EnterPlayerCount();
  DrawScreenHeader(0, 6);
  DrawMenuItems(kModeRows, g_MenuCursor);
  if (g_SceneClock > BACK_GATE && ButtonPressed(0, GAME_BUTTON_ATTACK_B)) BackToTitle();
  if (g_SceneClock == ChangeDue(CHANGE_CODE_C)) {
    EnterScene(SCENE_TITLE);
    g_HighlightTimer = HIGHLIGHT_SLIDE_FRAMES;
  }
  DrawMenuCrossFade();
  // The timer runs down once a frame, after this frame's drawing has used it.
  if (g_HighlightTimer > 0) --g_HighlightTimer;
}
