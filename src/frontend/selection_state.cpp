/*
 * Defines the selection state the menu scenes share. It starts at four players, with every slot's
 * handicap at spell stock 1 and power 2, and everything else zero.
 */
#include "frontend/selection_state.h"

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
