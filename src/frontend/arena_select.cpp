/*
 * Runs one frame of arena select. Human slots in play move the arena cursor and confirm or go
 * back. Confirming starts a countdown that fades to white, brings in the loading picture, asks for
 * a capture and finally hands over into the battle within this same scene frame. Going back asks
 * for a scene change, and CarryOutArenaChange enters the target scene once the scene clock reaches
 * that change's due frame.
 */
#include "frontend/arena_select.h"

#include "battle/battle_driver.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/scene_change.h"
#include "platform/kit.h"

int32_t g_StartCountdown;

namespace {

// Arena 1 is never offered: each move steps over it and a random pick that lands on it becomes 0.
constexpr int32_t UNOFFERED_ARENA = 1;
constexpr int32_t LAST_ARENA = 2;
constexpr int32_t WHITE_FADE_START = 60;
constexpr int32_t PICTURE_FRAME = 30;
constexpr int32_t CAPTURE_FRAME = 1;

// The skip runs before the wrap. From 0, left gives -1, which wraps to 2, and right gives 1, which
// skips to 2. From 2, right gives 3, which wraps to 0.
void MoveArenaCursor(int32_t p) {
  if (LeftPressed(p)) {
    --g_ArenaId;
    if (g_ArenaId == UNOFFERED_ARENA) g_ArenaId = 0;
    PlaySoundEffect(SE_SELECT);
  }
  if (RightPressed(p)) {
    ++g_ArenaId;
    if (g_ArenaId == UNOFFERED_ARENA) g_ArenaId = 2;
    PlaySoundEffect(SE_SELECT);
  }
  if (ButtonHeld(p, GAME_BUTTON_STYLE_SPIRIT)) {
    g_ArenaId = RandomInt(2);
    if (g_ArenaId == UNOFFERED_ARENA) g_ArenaId = 0;
  }
  if (g_ArenaId > LAST_ARENA) g_ArenaId = 0;
  if (g_ArenaId < 0) g_ArenaId = LAST_ARENA;
}

// A team match goes back to team assignment with its line-up kept. Otherwise the in-play slots
// lose their CPU flags and choices, and all costumes and costume marks are cleared before
// character select.
void BackFromArenaSelect() {
  if (g_TeamMode == 1) {
    RequestSceneChange(CHANGE_CODE_B);
  } else {
    for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
      g_CpuControlled[slot] = 0;
      g_SelectState[slot] = SELECT_ABSENT;
    }
    for (int32_t& costume : g_CostumeSlot) costume = 0;
    for (auto& character : g_CostumeTaken) {
      for (int32_t& taken : character) taken = 0;
    }
    RequestSceneChange(CHANGE_CODE_A);
  }
  PlaySoundEffect(SE_CANCEL);
}

// Returns false once the slot has started the countdown or asked for a
// scene change: the rest of the frame's input is ignored.
bool HandleArenaInput(int32_t p) {
  MoveArenaCursor(p);
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_A)) {
    g_StartCountdown = START_COUNTDOWN_FRAMES;
    PlaySoundEffect(SE_ENTER);
    return false;
  }
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_B)) {
    BackFromArenaSelect();
    return false;
  }
  return true;
}

// CPU slots take no input here. The first human slot that confirms or backs out stops the loop, so
// later slots cannot act in the same frame.
void HandleArenaInputs() {
  for (int32_t p = 0; p < PlayersInPlay(); ++p) {
    if (g_CpuControlled[p] != 0) continue;
    if (!HandleArenaInput(p)) return;
  }
}

void CarryOutArenaChange() {
  if (g_SceneClock == ChangeDue(CHANGE_CODE_B)) EnterScene(SCENE_TEAM_ASSIGN);
  if (g_SceneClock == ChangeDue(CHANGE_CODE_A)) EnterScene(SCENE_CHARACTER_SELECT);
}

// The countdown is counted from 70. At 30 the loading picture is loaded, at 1 a capture is
// requested, and at 0 the scene becomes the battle.
void RunCountdown() {
  if (g_StartCountdown <= 0) return;
  --g_StartCountdown;
  if (g_StartCountdown == PICTURE_FRAME) LoadLoadingPicture();
  if (g_StartCountdown == CAPTURE_FRAME) g_CaptureRequest = 1;
  if (g_StartCountdown == 0) g_SceneId = SCENE_BATTLE;
}

// Frames 70-61 draw nothing. From 60 to 30 the white rises: n = 60 gives alpha 0 and n = 30 gives
// 30 × 1/30 = 1.0, that is 255. Below 30 the loading picture lies under a white that falls from 29
// × 1/29 = 1.0 to about 0.034 at n = 1.
void DrawCountdown() {
  const int32_t n = g_StartCountdown;
  if (n <= 0 || n > WHITE_FADE_START) return;
  if (n >= PICTURE_FRAME) {
    const float white = static_cast<float>(WHITE_FADE_START - n) * 0.033333335f;
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(white * 255.0f));
  } else {
    DrawLoadingPicture();
    const float white = static_cast<float>(n) * 0.03448276f;
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(white * 255.0f));
  }
  FillScreen(255, 255, 255);
}

}  // namespace

void RunArenaSelectScene() {
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuBackground();
  // Input is taken only before a countdown has started and after the scene's input gate.
  if (g_StartCountdown == 0 && g_SceneClock > INPUT_GATE) HandleArenaInputs();
  CarryOutArenaChange();
  RunCountdown();
  DrawScreenHeader(3, 1 + g_TeamMode);
  SetBlendMode(BLEND_NONE, 255);
  DrawCentred(320, 240, MenuImage(MENU_MAPT, g_ArenaId));
  DrawCountdown();
  // RunCountdown has just reached 0 this frame, so the battle is entered at once and the loading
  // picture is freed after it.
  if (g_SceneId == SCENE_BATTLE) {
    EnterBattle();
    FreeLoadingPicture();
  }
  DrawMenuCrossFade();
}
