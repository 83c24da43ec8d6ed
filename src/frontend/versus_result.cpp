// The screen itself is filled in by the screens work.
#include "frontend/versus_result.h"

#include "battle/arena_map.h"
#include "battle/battle_objects.h"
#include "shell/numeric.h"

int32_t g_ResultStatsPage;
int32_t g_SceneExitTimer;

void DrawStatNumber(int32_t, int32_t, int32_t) {}

namespace {

int32_t Percent(int32_t part, int64_t whole) {
  if (whole == 0) return 0;
  return TruncToInt(static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

}  // namespace

int32_t HitRate(int32_t slot) {
  return Percent(g_ShotsHit[slot], g_ShotsFired[slot]);
}

int32_t BlockRate(int32_t slot) {
  return Percent(g_BlocksBroken[slot], static_cast<int64_t>(g_BreakableBlockCount) * g_RoundNumber);
}
