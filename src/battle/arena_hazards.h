// The arenas' own hazards: the falling object, the overhead object and the
// walkers.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

void SpawnArenaHazard();
void UpdateArenaHazard(BattleObject& hazard, int32_t index);
