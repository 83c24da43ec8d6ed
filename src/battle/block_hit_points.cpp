#include "battle/block_hit_points.h"

#include "core/selection_state.h"
#include "core/settings.h"

int32_t BlockHitPoints(int32_t cellValue, int32_t arenaId) {
  // Arena 7's kind-3 block and a removed cell on arena 0 fall outside the
  // table: they have no hit points rather than whatever lies beside it.
  const int64_t index = static_cast<int64_t>(cellValue) + 2 * static_cast<int64_t>(arenaId);
  if (index < 1 || index > BLOCK_HIT_POINT_ENTRIES) return 0;
  return BLOCK_HIT_POINTS[index - 1];
}

int32_t ScaleByObstacleStrength(int32_t hitPoints) {
  // A damaged options file may hold any strength; it counts as normal.
  switch (g_GameConfig.obstacleStrength) {
    case 0:
      return hitPoints / 2;
    case 2:
      return hitPoints * 2;
    default:
      return hitPoints;
  }
}

int32_t ArenaBlockHitPoints(int32_t cellValue) {
  return ScaleByObstacleStrength(BlockHitPoints(cellValue, g_ArenaId));
}
