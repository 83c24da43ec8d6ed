#include "battle/cpu_opponent.h"

// The CPU opponent's thinking fills this in; until then a CPU slot presses nothing.
void ThinkCpuPlayer(BattleObject& /*player*/, int32_t /*slot*/) {}
