// Filled in by the fighters-and-shots work; until then no shot is made.
#include "battle/attack_spawner.h"

void SpawnAttack(BattleObject&, int32_t, int32_t) {}
