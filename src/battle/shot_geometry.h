// Steering of shots and the range and box tests the battle shares.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

void ScaleVelocityDuring(BattleObject& shot, float factor, int32_t lowerAge, int32_t upperAge);
void SteerShotToNearestEnemy(BattleObject& shot, int32_t lowerAge, int32_t upperAge,
                             int32_t oldWeight, int32_t newWeight, int32_t angleWindow);
void SteerShotTowardPoint(BattleObject& shot, int32_t lowerAge, int32_t upperAge, int32_t oldWeight,
                          int32_t newWeight, int32_t turnStep);
void PauseAndReaimShot(BattleObject& shot, int32_t aimAge, float newSpeed, int32_t mode);
bool IsWithinRadius(float x1, float y1, float x2, float y2, int32_t radius);
bool CheckBoxOverlap(float x1, float y1, float x2, float y2, int32_t halfWidth, int32_t halfHeight);
void CancelPlayerShots(int32_t slot);
