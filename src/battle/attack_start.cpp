// Filled in by the fighters-and-shots work.
#include "battle/attack_start.h"

void UpdateAttackInput(BattleObject&, int32_t) {}
