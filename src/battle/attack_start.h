// Starting and releasing a fighter's attacks from its buttons.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

void UpdateAttackInput(BattleObject& player, int32_t slot);
