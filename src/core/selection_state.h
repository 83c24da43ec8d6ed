// What the menus choose for the next battle: player count, CPU slots, teams,
// costumes, handicaps and the arena, and the attract timer that makes it the
// attract demo's. Written by the selection screens and the attract demo; read
// by the resource loader, the battle and the main loop.
// Each player's character id lives in its record, g_Players[slot].characterId.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

constexpr int CHARACTER_SELECT_IDS = 4;  // character ids 0-3 have costume marks
constexpr int COSTUMES = 4;

enum SelectState : int32_t {
  SELECT_ABSENT = 0,
  SELECT_CHOOSING = 1,
  SELECT_CPU_PENDING = 2,
  SELECT_DONE = 3,
  SELECT_CPU_DONE = 4,
};

extern int32_t g_PlayerCount;
extern int32_t g_TeamMode;
extern int32_t g_Team[PLAYER_SLOTS];
extern int32_t g_CpuControlled[PLAYER_SLOTS];
extern int32_t g_CharacterCursor[PLAYER_SLOTS];
extern int32_t g_CostumeSlot[PLAYER_SLOTS];
extern int32_t g_CostumeTaken[CHARACTER_SELECT_IDS][COSTUMES];
extern int32_t g_HandicapSpellStock[PLAYER_SLOTS];
extern int32_t g_HandicapPower[PLAYER_SLOTS];
extern uint8_t g_HandicapPanelOpen[PLAYER_SLOTS];
extern uint8_t g_HandicapPanelRow[PLAYER_SLOTS];
extern int32_t g_SelectState[PLAYER_SLOTS];
extern int32_t g_ArenaId;
// Arena ids run from 0 to ARENA_COUNT - 1.
constexpr int32_t ARENA_COUNT = 8;
// The closed title's idle count; from ATTRACT_DEMO_START on, the battle under
// way is the attract demo's, which ends at ATTRACT_DEMO_END.
extern int32_t g_AttractTimer;
constexpr int32_t ATTRACT_DEMO_START = 1400;
constexpr int32_t ATTRACT_DEMO_END = 6200;

// The slots taking part: g_PlayerCount kept within the four slots, as a
// count the per-slot tables can take.
int32_t PlayersInPlay();

// The match statistics of the slots in play back to 0: damage dealt, blocks
// broken, knock-outs, shots hit and shots fired.
void ClearMatchStatistics();
// The line-up made ready for the next match: no slot CPU-controlled, every
// costume back to the first and free again, and for the slots in play the
// items collected, the special item level and the match statistics cleared.
// The score and the matches won add up from match to match and stay.
void ClearLineUpForNextMatch();

// Every field back to its value at program start.
void ResetSelectionState();
