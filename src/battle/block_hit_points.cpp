#include "battle/block_hit_points.h"

#include "shell/settings.h"

namespace {

// Indexed 1..16 by cell value + 2 x arena.
constexpr int32_t BLOCK_HIT_POINTS[16] = {280, 444, 280, 444, 280, 380, 280, 380,
                                          200, 320, 0,   0,   0,   0,   0,   0};

}  // namespace

int32_t BlockHitPoints(int32_t cellValue, int32_t arena) {
  const int64_t index = static_cast<int64_t>(cellValue) + 2 * static_cast<int64_t>(arena);
  // A removed cell on arena 0 or a kind-3 cell on arena 7 lies outside.
  if (index < 1 || index > 16) return 0;
  const int32_t points = BLOCK_HIT_POINTS[index - 1];
  switch (g_GameConfig.obstacleStrength) {
    case 0:
      return points / 2;
    case 2:
      return points * 2;
    default:  // 1, and any value a damaged settings file left
      return points;
  }
}
