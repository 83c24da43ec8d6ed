/*
 * Runs the player-count screen, where the players choose two, three or four players. On frame 1
 * the cursor is restored from g_MenuCursorMemory, and after INPUT_GATE the pads are read. Button 1
 * on pad 0 sets g_PlayerCount and asks for the team or the plain character select; button 2 asks
 * to go back to mode select. A request only sets the clock, and CarryOutCountChange enters the new
 * scene on a later frame, once the loop has moved the clock one past the code.
 */
#include "frontend/player_count.h"

#include <cstdint>

#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_cursor.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/scene_change.h"
#include "platform/kit.h"

namespace {

constexpr int32_t COUNT_CHOICES = 3;  // two, three or four players
constexpr int32_t FEWEST_PLAYERS = 2;
constexpr int32_t kCountX[COUNT_CHOICES] = {180, 320, 460};

// A new player count starts the select with every costume unmarked and every handicap panel
// closed, showing its first row.
void ClearCostumesAndPanels() {
  for (auto& character : g_CostumeTaken) {
    for (int32_t& taken : character) taken = 0;
  }
  for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
    g_HandicapPanelOpen[slot] = 0;
    g_HandicapPanelRow[slot] = 0;
  }
}

void HandleCountInput() {
  const bool left = LeftPressed(0) || LeftPressed(1);
  const bool right = RightPressed(0) || RightPressed(1);
  MoveMenuCursor(left, right, 0, COUNT_CHOICES - 1);
  if (!ButtonPressed(0, GAME_BUTTON_ATTACK_A)) return;
  PlaySoundEffect(SE_ENTER);
  // g_TeamMode 1 leads to the team character select, any other value to the plain one.
  RequestSceneChange(g_TeamMode == 1 ? CHANGE_CODE_B : CHANGE_CODE_A);
  ClearCostumesAndPanels();
  // Cursor positions 0..2 map to counts 2..4; for example, cursor 1 gives three players.
  g_PlayerCount = g_MenuCursor + FEWEST_PLAYERS;
}

void DrawCounts() {
  // The two counts not under the cursor are drawn at alpha 96; the chosen one is then drawn
  // opaque.
  SetBlendMode(BLEND_ALPHA, 96);
  for (int32_t i = 0; i < COUNT_CHOICES; ++i) {
    if (i != g_MenuCursor) DrawCentred(kCountX[i], 240, MenuImage(MENU_NUMT, i));
  }
  SetBlendMode(BLEND_NONE, 255);
  DrawCentred(kCountX[g_MenuCursor], 240, MenuImage(MENU_NUMT, g_MenuCursor));
  DrawCentred(320, 180, MenuImage(MENU_FONT07));
}

void CarryOutCountChange() {
  switch (g_SceneClock) {
    // On the request frame the clock holds the code itself, so none of these cases match until the
    // loop has ticked it; for example, code A is -9 and is due at -8.
    case ChangeDue(CHANGE_CODE_A):
      EnterScene(SCENE_CHARACTER_SELECT);
      return;
    case ChangeDue(CHANGE_CODE_B):
      EnterScene(SCENE_TEAM_CHARACTER_SELECT);
      return;
    case ChangeDue(CHANGE_CODE_C):
      EnterScene(SCENE_MODE_SELECT);
      return;
  }
}

}  // namespace

void RunPlayerCountScene() {
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuBackground();
  if (g_SceneClock == 1) g_MenuCursor = g_MenuCursorMemory;
  if (g_SceneClock > INPUT_GATE) HandleCountInput();
  DrawScreenHeader(1, 1 + g_TeamMode);
  DrawCounts();
  // This check runs after HandleCountInput in the same frame. Cancelling clears team mode and
  // zeroes the remembered cursor.
  if (g_SceneClock > INPUT_GATE && ButtonPressed(0, GAME_BUTTON_ATTACK_B)) {
    PlaySoundEffect(SE_CANCEL);
    RequestSceneChange(CHANGE_CODE_C);
    g_TeamMode = 0;
    g_MenuCursorMemory = 0;
  }
  CarryOutCountChange();
  DrawMenuCrossFade();
}
