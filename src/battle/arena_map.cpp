// Filled in by the arena-map work; until then the arena is open floor.
#include "battle/arena_map.h"

int32_t g_MapCells[MAP_GRID_ROWS * MAP_COLUMNS];
int32_t g_BlockDamage[MAP_BLOCK_ENTRIES];
int32_t g_BlockBreakTimer[MAP_BLOCK_ENTRIES];

void ReadMapFile(const char*) {}
int32_t MoveWithMapCollision(float&, float&, float, float, int32_t, int32_t, int32_t) {
  return 0;
}
int32_t FindMapBlockInBox(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*) {
  return 0;
}
void HitTestShotAgainstMap(BattleObject&, int32_t) {}
