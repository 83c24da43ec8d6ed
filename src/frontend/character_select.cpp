/*
 * Runs character select for each slot in play through a per-slot state in g_SelectState, updated
 * in slot order once a frame after the input gate; story mode instead runs slot 0 alone and goes
 * straight to battle. A human joins, chooses and decides. Once no slot is choosing and one has
 * decided, each absent slot turns CPU pending and is chosen for with the pad of the lowest decided
 * human. When all slots have decided a scene change is requested, and CarryOutSelectChange enters
 * the next scene on the frame it falls due.
 */
#include "frontend/character_select.h"

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_input.h"
#include "frontend/scene_change.h"
#include "frontend/select_cursors.h"
#include "frontend/select_panels.h"
#include "platform/kit.h"

namespace {

bool AnySlotIn(int32_t state) {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (g_SelectState[slot] == state) return true;
  }
  return false;
}

bool IsDecided(int32_t slot) {
  return g_SelectState[slot] == SELECT_DONE || g_SelectState[slot] == SELECT_CPU_DONE;
}

bool AnySlotDecided() {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (IsDecided(slot)) return true;
  }
  return false;
}

// The lowest decided human, who chooses for the CPU slots; -1 when none.
int32_t FindServer() {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (IsDecided(slot) && g_CpuControlled[slot] == 0) return slot;
  }
  return -1;
}

// Deciding marks the current character and costume as taken; the undo paths in RunChoosingSlot and
// RunDecidedSlot clear that mark again.
void DecideSlot(int32_t slot, int32_t state) {
  g_SelectState[slot] = state;
  SetCostumeTaken(g_Players[slot].characterId, g_CostumeSlot[slot], 1);
  PlaySoundEffect(SE_ENTER);
}

// Pad `pad` moves `slot`'s cursors, and the two differ only when a human chooses for a CPU slot.
// The character under the cursor is stored on the slot at once, decided or not.
void ChooseWith(int32_t slot, int32_t pad) {
  g_Players[slot].characterId = static_cast<int16_t>(MoveCharacterCursor(slot, pad));
  MoveCostumeCursor(slot, pad);
}

void RunAbsentSlot(int32_t p) {
  // After a join the check below already sees this slot choosing, so a slot that joins never also
  // turns CPU pending in the same frame.
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_A)) {
    g_SelectState[p] = SELECT_CHOOSING;
    PlaySoundEffect(SE_SELECT);
  }
  if (!AnySlotIn(SELECT_CHOOSING) && AnySlotDecided()) g_SelectState[p] = SELECT_CPU_PENDING;
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_B)) {
    PlaySoundEffect(SE_CANCEL);
    RequestSceneChange(CHANGE_CODE_C);
  }
}

void RunChoosingSlot(int32_t p) {
  g_CpuControlled[p] = 0;
  // With the handicap panel open, the slot's pad edits handicaps only, so no choosing or deciding
  // happens that frame.
  if (g_HandicapPanelOpen[p] != 0) {
    EditHandicapPanel(p, p);
  } else {
    ChooseWith(p, p);
    if (ButtonPressed(p, GAME_BUTTON_ATTACK_A)) DecideSlot(p, SELECT_DONE);
    if (ButtonPressed(p, GAME_BUTTON_ATTACK_B)) {
      // Button 2 in the frame of the decision undoes it: the costume it
      // marked must not stay taken with nobody behind it.
      if (g_SelectState[p] == SELECT_DONE) {
        SetCostumeTaken(g_Players[p].characterId, g_CostumeSlot[p], 0);
      }
      g_SelectState[p] = SELECT_ABSENT;
      PlaySoundEffect(SE_CANCEL);
    }
  }
  if (ButtonPressed(p, GAME_BUTTON_STYLE_VESRA)) g_HandicapPanelOpen[p] ^= 1;
}

void RunCpuPendingSlot(int32_t p, bool& served) {
  g_CpuControlled[p] = 1;
  // Only the first pending slot in slot order takes the server's input each frame; later ones wait
  // until it is decided. With no decided human, a pending slot gets no input at all.
  const int32_t server = served ? -1 : FindServer();
  if (server >= 0) {
    if (g_HandicapPanelOpen[p] != 0) {
      EditHandicapPanel(p, server);
    } else {
      ChooseWith(p, server);
      if (ButtonPressed(server, GAME_BUTTON_ATTACK_A)) DecideSlot(p, SELECT_CPU_DONE);
    }
    served = true;
    if (ButtonPressed(server, GAME_BUTTON_STYLE_VESRA)) g_HandicapPanelOpen[p] ^= 1;
  }
  // Any human choosing sends pending slots back to absent with their panels closed; a pending slot
  // earlier in the loop than a slot that only now started choosing is caught on the next frame.
  if (AnySlotIn(SELECT_CHOOSING)) {
    g_SelectState[p] = SELECT_ABSENT;
    g_CpuControlled[p] = 0;
    g_HandicapPanelOpen[p] = 0;
  }
}

bool AnyPendingPanelOpen() {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (g_SelectState[slot] == SELECT_CPU_PENDING && g_HandicapPanelOpen[slot] != 0) return true;
  }
  return false;
}

void RunDecidedSlot(int32_t p) {
  if (g_CpuControlled[p] == 1) return;
  if (AnyPendingPanelOpen()) return;
  if (!ButtonPressed(p, GAME_BUTTON_ATTACK_B)) return;
  g_SelectState[p] = SELECT_CHOOSING;
  SetCostumeTaken(g_Players[p].characterId, g_CostumeSlot[p], 0);
  PlaySoundEffect(SE_CANCEL);
  // Undoing a human decision drops every CPU decision too and frees their costumes; those slots
  // turn pending again once nobody is choosing.
  for (int32_t k = 0; k < PlayersInPlay(); ++k) {
    if (g_SelectState[k] != SELECT_CPU_DONE) continue;
    g_SelectState[k] = SELECT_ABSENT;
    g_CpuControlled[k] = 0;
    SetCostumeTaken(g_Players[k].characterId, g_CostumeSlot[k], 0);
  }
}

void RunSlotMachines() {
  bool served = false;
  for (int32_t p = 0; p < PlayersInPlay(); ++p) {
    switch (g_SelectState[p]) {
      case SELECT_ABSENT:
        RunAbsentSlot(p);
        break;
      case SELECT_CHOOSING:
        RunChoosingSlot(p);
        break;
      case SELECT_CPU_PENDING:
        RunCpuPendingSlot(p, served);
        break;
      case SELECT_DONE:
      case SELECT_CPU_DONE:
        RunDecidedSlot(p);
        break;
    }
  }
}

// Nothing is requested until every slot in play is decided; team battles go on to team assignment,
// the rest to arena select.
void TestCompletion(int32_t type) {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (!IsDecided(slot)) return;
  }
  RequestSceneChange(type == SELECT_TYPE_FREE_FOR_ALL ? CHANGE_CODE_A : CHANGE_CODE_B);
}

void CarryOutSelectChange() {
  switch (g_SceneClock) {
    case ChangeDue(CHANGE_CODE_A):
      EnterScene(SCENE_ARENA_SELECT);
      return;
    case ChangeDue(CHANGE_CODE_B):
      EnterScene(SCENE_TEAM_ASSIGN);
      return;
    case ChangeDue(CHANGE_CODE_C):
      EnterScene(SCENE_PLAYER_COUNT);
      for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
        g_CpuControlled[slot] = 0;
        g_SelectState[slot] = SELECT_ABSENT;
      }
      g_MenuCursorMemory = 0;
      return;
  }
}

void RunStorySlot() {
  if (g_SelectState[0] == SELECT_ABSENT) g_SelectState[0] = SELECT_CHOOSING;
  if (g_SelectState[0] != SELECT_CHOOSING) return;
  ChooseWith(0, 0);
  // Button 1 only switches g_SceneId here; the hand-off to battle runs after this frame's drawing,
  // in RunCharacterSelectScene.
  if (ButtonPressed(0, GAME_BUTTON_ATTACK_A)) {
    g_SceneId = SCENE_BATTLE;
    SetCostumeTaken(g_Players[0].characterId, g_CostumeSlot[0], 1);
    AdvanceStoryStage();
    g_StoryMode = 1;
    PlaySoundEffect(SE_ENTER);
    g_CaptureRequest = 1;
  }
  if (ButtonPressed(0, GAME_BUTTON_ATTACK_B)) {
    g_SceneId = SCENE_MODE_SELECT;
    g_MenuCursor = 0;
    PlaySoundEffect(SE_CANCEL);
    g_CaptureRequest = 1;
  }
}

void HandOffStoryBattle() {
  DrawImageFileAt(502, 454, "Resource\\loading.dat", 1);
  EnterBattle();
  g_CaptureRequest = 1;
}

}  // namespace

void RunCharacterSelectScene(int32_t type) {
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuBackground();
  if (g_SceneClock > INPUT_GATE) {
    if (type == SELECT_TYPE_STORY) {
      RunStorySlot();
    } else {
      RunSlotMachines();
      TestCompletion(type);
    }
  }
  DrawCharacterSelect(type);
  if (type == SELECT_TYPE_STORY) {
    if (g_SceneId == SCENE_BATTLE) HandOffStoryBattle();
  } else {
    CarryOutSelectChange();
  }
  DrawMenuCrossFade();
}
