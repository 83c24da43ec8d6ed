// Turning one release of an attack into live shots.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// owner: whatever stands for the shooter (a player, a familiar, a shot, a
// hazard or a stand-in record); attackNumber 1..10 in the table of ownerSlot.
void SpawnAttack(BattleObject& owner, int32_t attackNumber, int32_t ownerSlot);
