// The round start: every slot back in its corner with full hit points and
// gauge, and everything that lives for one round cleared.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Resets one slot; for slot 3 it then resets the round (pools, block damage,
// freeze, the arena's map and overhead hazard, story start positions).
void InitPlayerForRound(BattleObject& player, int32_t slot);

// A round start: InitPlayerForRound for slots 0, 1, 2 and 3, in that order,
// whatever the player count.
void RunRoundStart();
