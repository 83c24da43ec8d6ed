/*
 * Runs team assignment. On frame 1 it only restores the cursor. After that it takes input (once
 * past INPUT_GATE) and then carries out any change that is due. Each human slot is read in slot
 * order, and all of them steer the one shared cursor. Up and down put the slot under the cursor
 * into team 0 or team 1. Button 1 goes on to arena select, but only while both teams have members.
 * Button 2 goes back to the team character select with the selection cleared.
 */
#include "frontend/team_assign.h"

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

constexpr int32_t CURSOR_BLINK = 30;

// Counts the slots in team 0 and is true only if neither team holds every player. For example,
// teams 0, 0, 1 give a count of 2 of 3, which passes; teams 0, 0, 0 give 3 of 3, which fails.
bool BothTeamsHaveMembers() {
  int32_t teamZero = 0;
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (g_Team[slot] == 0) ++teamZero;
  }
  return teamZero > 0 && teamZero < PlayersInPlay();
}

// Every slot in play becomes absent and human again. The costume marks and all four costume
// cursors are cleared, so the select starts from nothing.
void BackToCharacterSelect() {
  RequestSceneChange(CHANGE_CODE_C);
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    g_CpuControlled[slot] = 0;
    g_SelectState[slot] = SELECT_ABSENT;
  }
  for (auto& character : g_CostumeTaken) {
    for (int32_t& taken : character) taken = 0;
  }
  for (int32_t& costume : g_CostumeSlot) costume = 0;
  PlaySoundEffect(SE_CANCEL);
}

// Returns false once the slot has asked for a scene change: no further input
// is taken in that frame.
bool HandleTeamInput(int32_t p) {
  // The shared cursor ranges over the slots in play, 0 to PlayersInPlay() - 1.
  MoveMenuCursor(LeftPressed(p), RightPressed(p), 0, PlayersInPlay() - 1);
  if (UpPressed(p)) {
    g_Team[g_MenuCursor] = 0;
    PlaySoundEffect(SE_SELECT);
  }
  if (DownPressed(p)) {
    g_Team[g_MenuCursor] = 1;
    PlaySoundEffect(SE_SELECT);
  }
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_A) && BothTeamsHaveMembers()) {
    PlaySoundEffect(SE_ENTER);
    RequestSceneChange(CHANGE_CODE_A);
    // The teams were checked just now: a later slot's input in this frame
    // must not empty a team behind the check.
    return false;
  }
  if (ButtonPressed(p, GAME_BUTTON_ATTACK_B)) {
    BackToCharacterSelect();
    return false;
  }
  return true;
}

void HandleTeamInputs() {
  for (int32_t p = 0; p < PlayersInPlay(); ++p) {
    // CPU slots take no input.
    if (g_CpuControlled[p] != 0) continue;
    if (!HandleTeamInput(p)) return;
  }
}

void CarryOutTeamChange() {
  if (g_SceneClock == ChangeDue(CHANGE_CODE_C)) EnterScene(SCENE_TEAM_CHARACTER_SELECT);
  if (g_SceneClock == ChangeDue(CHANGE_CODE_A)) EnterScene(SCENE_ARENA_SELECT);
}

int32_t TeamMarkY(int32_t team) {
  // Team 0's mark sits at y 210 and team 1's at 290.
  return 210 + 80 * team;
}

void DrawTeams() {
  // blink counts from 30 down to 1 over each 30 frames. The cursor's alpha is blink / 30 * 96 +
  // 32: 128 when clock % 30 is 0, and 35 when it is 29.
  const float blink = static_cast<float>(CURSOR_BLINK - g_SceneClock % CURSOR_BLINK);
  const int32_t cursorAlpha = static_cast<int32_t>(blink * 0.033333335f * 96.0f + 32.0f);
  for (int32_t p = 0; p < PlayersInPlay(); ++p) {
    // The slot columns sit at x 95, 245, 395 and 545.
    const int32_t x = 95 + 150 * p;
    SetBlendMode(BLEND_NONE, 255);
    DrawCentred(x, 110, MenuImage(MENU_P_NUM, g_CpuControlled[p] == 1 ? CPU_PLATE : p));
    SetBlendMode(BLEND_ALPHA, 128);
    DrawCentred(x, TeamMarkY(g_Team[p]), MenuImage(MENU_FONT08, g_Team[p]));
    // Drawn once per slot, over itself: it looks stronger with more slots.
    SetBlendMode(BLEND_ALPHA, cursorAlpha);
    const int32_t team = g_Team[g_MenuCursor];
    DrawCentred(95 + 150 * g_MenuCursor, TeamMarkY(team), MenuImage(MENU_FONT08, team));
  }
}

}  // namespace

void RunTeamAssignScene() {
  SetBlendMode(BLEND_NONE, 255);
  DrawMenuBackground();
  if (g_SceneClock == 1) {
    g_MenuCursor = g_MenuCursorMemory;
  } else {
    if (g_SceneClock > INPUT_GATE) HandleTeamInputs();
    CarryOutTeamChange();
  }
  DrawScreenHeader(2, 2);
  DrawTeams();
  DrawMenuCrossFade();
}
