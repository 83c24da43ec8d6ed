// The arena map reader over any bytes, then shots and players meeting the
// map it left: the grid, the block arrays and the counts stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "core/selection_state.h"
#include "core/settings.h"

namespace {

// For each cell, one shot is placed over it (column 2, row 1 puts it at 80, 40), hit-tested
// against the map with the given hit type, then passed to MoveWithMapCollision from a point offset
// by 7 and -9.
void StrikeEveryCell(uint16_t hitType) {
  for (int32_t row = 0; row < MAP_ROWS; ++row) {
    for (int32_t column = 0; column < MAP_COLUMNS; ++column) {
      BattleObject& shot = g_Shots[0];
      // Clearing the shot for each cell keeps the previous cell's hit result from carrying over.
      std::memset(&shot, 0, sizeof shot);
      shot.state = 1;
      shot.x = column * 32.0f + 16.0f;
      shot.y = row * 32.0f + 8.0f;
      shot.trailX[0] = shot.x - 5.0f;
      shot.trailY[0] = shot.y + 3.0f;
      shot.hp = 2;
      g_ShotHitInfo[0] = {60, 10, 24, hitType, 0};
      HitTestShotAgainstMap(shot, 0);
      float x = shot.x + 7.0f;
      float y = shot.y - 9.0f;
      MoveWithMapCollision(x, y, shot.x, shot.y, 32, 32, 16);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The map globals are cleared so that a previous input's map cannot leak into this one.
  std::memset(g_MapCells, 0, sizeof g_MapCells);
  std::memset(g_BlockDamage, 0, sizeof g_BlockDamage);
  std::memset(g_BlockBreakTimer, 0, sizeof g_BlockBreakTimer);
  if (std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
    ReadMapFromStream(file);
    std::fclose(file);
  }
  // An out-of-range count is turned into a crash that the fuzzer reports.
  if (g_BreakableBlockCount < 0 || g_BreakableBlockCount > MAP_COLUMNS * MAP_GRID_ROWS) {
    std::abort();
  }
  // Bytes 4 and 5 choose the arena and obstacle strength; shorter inputs get 0 and 1.
  g_ArenaId = size > 4 ? data[4] % 9 : 0;
  g_GameConfig.obstacleStrength = size > 5 ? data[5] % 4 : 1;
  for (uint16_t hitType : {HIT_TYPE_SINGLE, HIT_TYPE_BOUNCE, HIT_TYPE_PIERCE}) {
    StrikeEveryCell(hitType);
  }
  return 0;
}
