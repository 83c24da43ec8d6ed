// Spending spell stock: the spell-card start and the power-up mode.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

void StartSpellCard(BattleObject& player, int32_t slot, int32_t variant);
void StartPowerUpMode(BattleObject& player, int32_t slot);
// One battle update of a running power-up.
void UpdatePowerUpMode(BattleObject& player, int32_t slot);
