// The CPU opponent: plays a slot whose g_CpuControlled entry is set by
// writing virtual presses into the slot's CpuPressTimers.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// Called by the main loop at the start of every frame for each CPU slot,
// before ApplyCpuInput turns its presses into input counters.
void ThinkCpuPlayer(BattleObject& player, int32_t slot);
