// The charge state: each character's charged attack or special behaviour.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

void UpdateChargeState(BattleObject& player, int32_t slot);
