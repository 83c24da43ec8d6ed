// The charge state: each character's charged attack or special behaviour.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Marks in a player's charge counter (g_ChargeFrames) that choose what the
// charge state does: from CHARGE_REST_MARK the rest after a power-up; below
// it, for character 5, the power-up's and the spell's wind-ups, and under
// those the count of a charged attack.
constexpr int32_t CHARGE_REST_MARK = 8000;
constexpr int32_t CHAR5_POWER_UP_WIND_UP = 6666;
constexpr int32_t CHAR5_SPELL_WIND_UP = 5000;

void UpdateChargeState(BattleObject& player, int32_t slot);
