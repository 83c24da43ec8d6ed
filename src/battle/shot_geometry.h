// Steering of shots, the range and box tests the battle shares, and the
// ways a shot ends: cancelled with its owner's other shots, or ended by any
// rule of the shot update.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The object's velocity: speed along angle (negative speeds go against it).
void SetVelocityAlong(BattleObject& object, int32_t angle, float speed);
// Velocity times factor while lowerAge < age < upperAge.
void ScaleVelocityDuring(BattleObject& shot, float factor, int32_t lowerAge, int32_t upperAge);
// Turns toward the nearest enemy within the angle window of the heading;
// the velocity is blended oldWeight : newWeight toward the new heading.
void SteerShotToNearestEnemy(BattleObject& shot, int32_t lowerAge, int32_t upperAge,
                             int32_t oldWeight, int32_t newWeight, int32_t angleWindow);
// Turns toward the point packed in timer2, at most about one turn step per
// update.
void SteerShotTowardPoint(BattleObject& shot, int32_t lowerAge, int32_t upperAge, int32_t oldWeight,
                          int32_t newWeight, int32_t turnStep);
// Brakes, stops and spins, and at aimAge sets off at newSpeed toward the
// nearest enemy (modes 0 and 2) or the owner player (mode 1).
void PauseAndReaimShot(BattleObject& shot, int32_t aimAge, float newSpeed, int32_t mode);
// The points truncated: closer than radius.
bool IsWithinRadius(float x1, float y1, float x2, float y2, int32_t radius);
// Boxes of half size halfWidth x halfHeight around the two points overlap;
// touching edges do not count.
bool CheckBoxOverlap(float x1, float y1, float x2, float y2, int32_t halfWidth, int32_t halfHeight);
// Ends every live shot of the slot, each dropping one item.
void CancelPlayerShots(int32_t slot);

// The angle from one point to another, both truncated, in the game's
// convention (0 right, 64 up).
int32_t AngleFromTo(float fromX, float fromY, float toX, float toY);

// The one way a shot ends: a shot that holds a player lets go of it.
void EndShot(BattleObject& shot, int32_t shotIndex);
// The slot of the player a holding shot names in timer2, or -1 when timer2
// names no player in play (it also carries packed target points).
int32_t HeldPlayerSlot(const BattleObject& shot);
// Whether the slot's held-player flag may name this shot: a live holding
// shot of character 10 that names the slot.
bool IsHoldingShot(int32_t slot, int32_t shotIndex);
// The owner player hops back from where it faces.
void HopBack(BattleObject& player);
// A release by a shot that must not land in the shot's own record: the
// record counts as live while the new shots are made.
void ReleaseKeepingRecord(BattleObject& shot, int32_t attackNumber);
