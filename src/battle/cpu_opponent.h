// The CPU opponent: plays a slot whose g_CpuControlled entry is set by
// writing virtual presses into the slot's CpuPressTimers, as a pad would
// press them. It keeps a mode, a mode timer and a target slot per slot
// (g_CpuMode, g_CpuModeTimer, g_CpuTarget), kept across rounds and battles.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

enum CpuMode : int32_t {
  CPU_MODE_APPROACH = 0,
  CPU_MODE_ATTACK = 1,
  CPU_MODE_EVADE = 2,
};

// Called by the main loop at the start of every frame for each CPU slot,
// before ApplyCpuInput turns its presses into input counters. Thinks only in
// a running battle, outside freezes and the first frames of a round.
void ThinkCpuPlayer(BattleObject& player, int32_t slot);

// The mode functions, run by ThinkCpuPlayer once the mode and its timer are
// decided for the frame. target is the slot the mode aims at.
void UpdateCpuApproach(BattleObject& player, int32_t slot, int32_t target);
void UpdateCpuAttack(BattleObject& player, int32_t slot, int32_t target);
void UpdateCpuEvade(BattleObject& player, int32_t slot);
