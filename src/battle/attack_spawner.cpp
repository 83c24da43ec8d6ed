// Filled in by the fighters-and-shots work; until then no shot is made.
#include "battle/attack_spawner.h"

ShotHitInfo g_ShotHitInfo[SHOT_CAPACITY];

void SpawnAttack(BattleObject&, int32_t, int32_t) {}
