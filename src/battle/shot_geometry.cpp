// Filled in by the shot-hits work; until then nothing is ever in range.
#include "battle/shot_geometry.h"

void ScaleVelocityDuring(BattleObject&, float, int32_t, int32_t) {}
void SteerShotToNearestEnemy(BattleObject&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void SteerShotTowardPoint(BattleObject&, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void PauseAndReaimShot(BattleObject&, int32_t, float, int32_t) {}
bool IsWithinRadius(float, float, float, float, int32_t) {
  return false;
}
bool CheckBoxOverlap(float, float, float, float, int32_t, int32_t) {
  return false;
}
void CancelPlayerShots(int32_t) {}
