/*
 * Holds the line-up chosen in the menus: player count, team mode and teams, CPU flags, cursors,
 * costumes and the costumes taken, handicaps, panel and select states, and the arena.
 * ResetSelectionState restores the program's start values, and ClearLineUpForNextMatch clears what
 * a new match must choose afresh. PlayersInPlay clamps g_PlayerCount, so loops over players stay
 * inside the slot arrays.
 */
#include "core/selection_state.h"

#include <algorithm>

int32_t g_PlayerCount = 4;
int32_t g_TeamMode;
int32_t g_Team[PLAYER_SLOTS];
int32_t g_CpuControlled[PLAYER_SLOTS];
int32_t g_CharacterCursor[PLAYER_SLOTS];
int32_t g_CostumeSlot[PLAYER_SLOTS];
int32_t g_CostumeTaken[CHARACTER_SELECT_IDS][COSTUMES];
int32_t g_HandicapSpellStock[PLAYER_SLOTS] = {1, 1, 1, 1};
int32_t g_HandicapPower[PLAYER_SLOTS] = {2, 2, 2, 2};
uint8_t g_HandicapPanelOpen[PLAYER_SLOTS];
uint8_t g_HandicapPanelRow[PLAYER_SLOTS];
int32_t g_SelectState[PLAYER_SLOTS];
int32_t g_ArenaId;
int32_t g_AttractTimer;

// Uses the same defaults as the initializers above: four players, spell stock 1, power 2.
void ResetSelectionState() {
  g_PlayerCount = PLAYER_SLOTS;
  g_TeamMode = 0;
  for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
    g_Team[slot] = 0;
    g_CpuControlled[slot] = 0;
    g_CharacterCursor[slot] = 0;
    g_CostumeSlot[slot] = 0;
    g_HandicapSpellStock[slot] = 1;
    g_HandicapPower[slot] = 2;
    g_HandicapPanelOpen[slot] = 0;
    g_HandicapPanelRow[slot] = 0;
    g_SelectState[slot] = SELECT_ABSENT;
    g_Players[slot].characterId = 0;
  }
  for (auto& character : g_CostumeTaken) {
    for (int32_t& taken : character) taken = 0;
  }
  g_ArenaId = 0;
}

int32_t PlayersInPlay() {
  // A count of 6 gives 4, and -1 gives 0.
  return std::clamp(g_PlayerCount, 0, PLAYER_SLOTS);
}

void ClearMatchStatistics() {
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    g_DamageDealt[slot] = 0;
    g_BlocksBroken[slot] = 0;
    g_KnockOuts[slot] = 0;
    g_ShotsHit[slot] = 0;
    g_ShotsFired[slot] = 0;
  }
}

void ClearLineUpForNextMatch() {
  // CPU flags and costumes are cleared for all four slots, while items and statistics are cleared
  // only for the players in play.
  for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
    g_CpuControlled[slot] = 0;
    g_CostumeSlot[slot] = 0;
  }
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    g_SpecialItemLevel[slot] = 0;
    g_ItemsCollected[slot] = 0;
  }
  ClearMatchStatistics();
  for (auto& character : g_CostumeTaken) {
    for (int32_t& taken : character) taken = 0;
  }
}
