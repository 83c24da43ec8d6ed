// The arenas' own hazards: the falling object, the overhead object and the
// walkers.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// A hazard's characterId holds its kind.
constexpr int16_t HAZARD_FALLING_OBJECT = 0;   // arenas 0 and 1
constexpr int16_t HAZARD_OVERHEAD_OBJECT = 1;  // arenas 2 and 3
constexpr int16_t HAZARD_WALKER = 2;           // arena 4

// The arena's hazard: the one object of arenas 0-3 in record 0, or one more
// walker on arena 4. Nothing with the brawl option mild.
void SpawnArenaHazard();
// One battle update of a live hazard (state 1 or more).
void UpdateArenaHazard(BattleObject& hazard, int32_t index);
