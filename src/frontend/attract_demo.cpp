/*
 * Counts the idle frames of the closed title menu. Until the lead-in, slot 0's button 1 opens the
 * menu and F2 jumps to the lead-in. Frames 1341-1400 draw the white lead-in and bring in the
 * loading picture, and frame 1400 sets up and enters the four-CPU demo battle. Past 1400 this code
 * changes nothing, because the battle driver counts the timer on from there.
 */
#include "frontend/attract_demo.h"

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"

namespace {

// The frame just before the demo starts.
constexpr int32_t CAPTURE_FRAME = ATTRACT_DEMO_START - 1;

void StartAttractDemo() {
  g_MenuCursor = 0;
  g_MenuCursorMemory = 0;
  g_SceneId = SCENE_BATTLE;
  SetupAttractDemo();
  g_TeamMode = 0;
  g_CaptureRequest = 1;
  // SetupAttractDemo has just set the player count to all four slots, so every slot gets these
  // handicaps.
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    g_HandicapSpellStock[slot] = 1;
    g_HandicapPower[slot] = 2;
  }
  DrawImageFileAt(502, 454, "Resource\\loading.dat", 1);
  EnterBattle();
  FreeLoadingPicture();
}

// Before frame 1370 the white rises from (1341 - 1340) / 29, about 0.03, up to 1.0 at 1369. From
// 1370 the loading picture lies under a white that falls from 30 / 30 = 1.0 to 1/30 at 1399.
void DrawLeadIn(int32_t timer) {
  if (timer < ATTRACT_PICTURE_FRAME) {
    const float white = static_cast<float>(timer - ATTRACT_LEAD_IN_START) * 0.03448276f;
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(white * 255.0f));
    FillScreen(255, 255, 255);
    return;
  }
  DrawLoadingPicture();
  const float white = static_cast<float>(ATTRACT_DEMO_START - timer) * 0.033333335f;
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(white * 255.0f));
  FillScreen(255, 255, 255);
}

}  // namespace

void RunAttractTimer() {
  if (g_AttractTimer <= ATTRACT_LEAD_IN_START) {
    if (ButtonPressed(0, GAME_BUTTON_ATTACK_A)) {
      g_MenuCursor = 1;
      g_AttractTimer = 0;
      g_HighlightTimer = HIGHLIGHT_SLIDE_FRAMES;
      PlaySoundEffect(SE_ENTER);
    }
    if (IsKeyDown(KEY_F2)) g_AttractTimer = ATTRACT_LEAD_IN_START;
  }
  // The count rises after the input check, so an F2 jump to 1340 makes this frame 1341, the first
  // lead-in frame.
  const int32_t timer = ++g_AttractTimer;
  if (timer <= ATTRACT_LEAD_IN_START || timer > ATTRACT_DEMO_START) return;
  if (timer == ATTRACT_PICTURE_FRAME) LoadLoadingPicture();
  if (timer == CAPTURE_FRAME) g_CaptureRequest = 1;
  DrawLeadIn(timer);
  if (timer == ATTRACT_DEMO_START) StartAttractDemo();
}

void RestartAttractTimer() {
  // A lead-in stopped after its loading picture was loaded frees it, so that
  // stopping it again and again cannot use up the image handles.
  if (g_AttractTimer >= ATTRACT_PICTURE_FRAME && g_AttractTimer < ATTRACT_DEMO_START) {
    FreeLoadingPicture();
  }
  g_AttractTimer = 0;
}

// A random character pick of 1 becomes 2. Each slot takes the lowest costume of its character not
// yet marked. The marks are cleared first and each character has four costumes, so all four slots
// always find one.
void SetupAttractDemo() {
  g_PlayerCount = PLAYER_SLOTS;
  for (auto& character : g_CostumeTaken) {
    for (int32_t& taken : character) taken = 0;
  }
  for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
    g_CpuControlled[slot] = 1;
    int32_t character = RandomInt(3);
    if (character == 1) character = 2;
    g_Players[slot].characterId = static_cast<int16_t>(character);
    for (int32_t costume = 0; costume < COSTUMES; ++costume) {
      if (g_CostumeTaken[character][costume] != 0) continue;
      g_CostumeSlot[slot] = costume;
      g_CostumeTaken[character][costume] = 1;
      break;
    }
  }
  // A pick of arena 1 becomes 0, as on the arena select screen.
  g_ArenaId = RandomInt(2);
  if (g_ArenaId == 1) g_ArenaId = 0;
}
