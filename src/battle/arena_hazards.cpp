// Filled in by the arena-hazards work.
#include "battle/arena_hazards.h"

void SpawnArenaHazard() {}
void UpdateArenaHazard(BattleObject&, int32_t) {}
