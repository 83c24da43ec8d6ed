// The button-3 movement skills, one per family of characters.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Each function takes the fighter and its slot, and returns at once when the slot is not a
// player's. `RunSkill` calls exactly one of them per character id.
void UpdateDashSkill(BattleObject& player, int32_t slot);
void UpdateWarpSkill(BattleObject& player, int32_t slot);
void UpdateFlightSkill(BattleObject& player, int32_t slot);
void UpdateSwapSkill(BattleObject& player, int32_t slot);
void UpdateJumpSkill(BattleObject& player, int32_t slot);
void UpdateBombSkill(BattleObject& player, int32_t slot);
void UpdateChargeDashSkill(BattleObject& player, int32_t slot);
