/*
 * Moves, steers, tests and ends shots on a 256-step angle circle. A shot's timer is its age, and
 * each steering helper acts only while that age lies strictly inside its window. Its gauge names
 * the side it fights for, and timer2 holds either a held player's slot or a packed target point;
 * HeldPlayerSlot tells the two apart by range. EndShot is where a holding shot of character 10,
 * attack 9, clears its held player's flag, and CancelPlayerShots ends every shot of a slot through
 * it.
 */
#include "battle/shot_geometry.h"

#include <cstdint>

#include "battle/attack_init_common.h"
#include "battle/attack_spawner.h"
#include "battle/items.h"
#include "battle/player_movement.h"
#include "core/angles.h"
#include "core/numeric.h"
#include "core/selection_state.h"

namespace {

constexpr int16_t HOLDING_CHARACTER = 10;
constexpr int32_t HOLDING_ATTACK = 9;
constexpr int16_t HOP_CHARACTER = 2;
constexpr int32_t HOP_ATTACK = 6;
constexpr int32_t NO_BEST_DISTANCE = 999999;
constexpr int32_t SPIN_FRAMES = 12;

// An open interval: with bounds 5 and 10, age 5 fails and age 6 passes.
bool IsBetween(int32_t age, int32_t lowerAge, int32_t upperAge) {
  return lowerAge < age && age < upperAge;
}

// A living player in play on the other side from the shot.
bool IsEnemyOf(const BattleObject& shot, int32_t slot) {
  if (IsKnockedOut(g_Players[slot])) return false;
  // In free-for-all the shot's gauge holds the owner slot, in team mode 1 the owner's team; any
  // other mode counts every living player as an enemy.
  if (g_TeamMode == 0) return static_cast<float>(slot) != shot.gauge;
  if (g_TeamMode == 1) return static_cast<float>(g_Team[slot]) != shot.gauge;
  return true;
}

int32_t SquaredDistance(const BattleObject& a, const BattleObject& b) {
  return GetDistanceSquared(TruncToInt(a.x), TruncToInt(a.y), TruncToInt(b.x), TruncToInt(b.y));
}

// The angle to the nearest enemy (an earlier slot wins a tie), or fallback.
int32_t AngleToNearestEnemy(const BattleObject& shot, int32_t fallback) {
  // A squared distance must be below this, about 1000 pixels apart, for an enemy to be chosen at
  // all.
  int32_t best = NO_BEST_DISTANCE;
  int32_t angle = fallback;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    if (!IsEnemyOf(shot, i)) continue;
    const BattleObject& enemy = g_Players[i];
    const int32_t distance = SquaredDistance(shot, enemy);
    // Strictly less, so the earlier slot keeps a tie.
    if (distance < best) {
      best = distance;
      angle = AngleFromTo(shot.x, shot.y, enemy.x, enemy.y);
    }
  }
  return angle;
}

}  // namespace

void SetVelocityAlong(BattleObject& object, int32_t angle, float speed) {
  object.vx = speed * UnitX(angle);
  object.vy = speed * UnitY(angle);
}

void ScaleVelocityDuring(BattleObject& shot, float factor, int32_t lowerAge, int32_t upperAge) {
  if (!IsBetween(shot.timer, lowerAge, upperAge)) return;
  shot.vx *= factor;
  shot.vy *= factor;
}

void SteerShotToNearestEnemy(BattleObject& shot, int32_t lowerAge, int32_t upperAge,
                             int32_t oldWeight, int32_t newWeight, int32_t angleWindow) {
  if (!IsBetween(shot.timer, lowerAge, upperAge)) return;
  const int32_t heading = shot.heading;
  const int32_t halfWindow = angleWindow / 2;
  int32_t chosen = heading;
  int32_t best = NO_BEST_DISTANCE;
  // Once one enemy lies across angle 0 from the heading, the offset stays
  // for the rest of the scan, as it always has.
  int32_t wrap = 0;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    if (!IsEnemyOf(shot, i)) continue;
    const BattleObject& enemy = g_Players[i];
    const int32_t angle = AngleFromTo(shot.x, shot.y, enemy.x, enemy.y);
    // Near angle 0 the offset joins the two ends: with heading 4, window 32 and an enemy at 250,
    // the difference is 256 + 4 - 250 = 10, inside the window.
    if ((heading > 256 - halfWindow && angle < halfWindow) ||
        (heading < halfWindow && angle > 256 - halfWindow)) {
      wrap = 256;
    }
    int32_t difference = wrap + heading - angle;
    if (difference < 0) difference = angle - wrap - heading;
    difference %= 256;
    // The whole window, not its half, bounds the difference on either side: with window 32, an
    // enemy up to 31 steps off the heading can be chosen.
    if (difference >= angleWindow) continue;
    const int32_t distance = SquaredDistance(shot, enemy);
    if (distance < best) {
      best = distance;
      chosen = angle;
    }
  }
  // With no enemy in the window the heading stays, but the velocity is still blended toward its
  // speed along that heading.
  shot.heading = WrapAngle(chosen);
  BlendVelocity(shot.vx, shot.vy, shot.speed * UnitX(chosen), shot.speed * UnitY(chosen), oldWeight,
                newWeight);
}

void SteerShotTowardPoint(BattleObject& shot, int32_t lowerAge, int32_t upperAge, int32_t oldWeight,
                          int32_t newWeight, int32_t turnStep) {
  if (!IsBetween(shot.timer, lowerAge, upperAge)) return;
  const TargetPoint point = UnpackTargetPoint(shot.timer2);
  const float vx = shot.vx;
  const float vy = shot.vy;
  const int32_t wanted = AngleFromTo(shot.x, shot.y, point.x, point.y);
  const float dx = shot.speed * UnitX(wanted);
  const float dy = shot.speed * UnitY(wanted);
  // The unit vector of turnStep; a is the velocity turned one step one way, b turned one step the
  // other way.
  const float c = UnitX(turnStep);
  const float s = UnitY(turnStep);
  const float ax = c * vx - s * vy;
  const float ay = s * vx + c * vy;
  const float bx = c * vx + s * vy;
  const float by = c * vy - s * vx;
  float targetX = 0.0f;
  float targetY = 0.0f;
  // The wanted direction counts as far when it is no closer to the current velocity than a
  // one-step turn is.
  if (dx * vx + dy * vy <= ax * vx + ay * vy) {
    // The wanted direction lies more than one step away: turn one step
    // toward the side the point lies on.
    const float toX = point.x - shot.x;
    const float toY = point.y - shot.y;
    // Of the two one-step turns, the one pointing more toward the point is taken.
    const bool other = bx * toX + by * toY >= ax * toX + ay * toY;
    targetX = other ? bx : ax;
    targetY = other ? by : ay;
  } else {
    // A near direction is eased in by one seventeenth per update.
    targetX = (16.0f * vx + dx) / 17.0f;
    targetY = (16.0f * vy + dy) / 17.0f;
  }
  BlendVelocity(shot.vx, shot.vy, targetX, targetY, oldWeight, newWeight);
  // The heading follows the blended velocity.
  shot.heading = AngleFromTo(0.0f, 0.0f, shot.vx, shot.vy);
}

void PauseAndReaimShot(BattleObject& shot, int32_t aimAge, float newSpeed, int32_t mode) {
  const int32_t previousHeading = shot.knockAngle;
  const int32_t age = shot.timer;
  // With aimAge 40: below age 28 the shot brakes by 0.97 in mode 0 or 0.95 otherwise and keeps its
  // heading in knockAngle; ages 28 to 39 stand still and spin, the step growing from 0 at age 28
  // to 88 at age 39; at 40 it sets off.
  if (age < aimAge - SPIN_FRAMES) {
    const float brake = mode == 0 ? 0.97f : 0.95f;
    shot.vx *= brake;
    shot.vy *= brake;
    shot.knockAngle = WrapAngle(shot.heading);
  } else if (age < aimAge) {
    shot.vx = 0.0f;
    shot.vy = 0.0f;
    shot.heading = WrapAngle(shot.heading + 8 * (age - aimAge) + 96);
  }
  if (age != aimAge) return;
  int32_t angle = previousHeading;
  // Every mode but 1 aims at the nearest enemy; mode 1 aims at the owner, and a shot with no
  // player owner keeps the heading kept before the spin.
  if (mode != 1) {
    angle = AngleToNearestEnemy(shot, previousHeading);
  } else if (IsPlayerSlot(shot.slot)) {
    const BattleObject& owner = g_Players[shot.slot];
    angle = AngleFromTo(shot.x, shot.y, owner.x, owner.y);
  }
  shot.heading = WrapAngle(angle);
  SetVelocityAlong(shot, shot.heading, newSpeed);
}

bool IsWithinRadius(float x1, float y1, float x2, float y2, int32_t radius) {
  // In 64 bits: a shot far off the screen must not overflow the square.
  const int64_t dx = static_cast<int64_t>(TruncToInt(x1)) - TruncToInt(x2);
  const int64_t dy = static_cast<int64_t>(TruncToInt(y1)) - TruncToInt(y2);
  const int64_t r = radius;
  return dx * dx + dy * dy < r * r;
}

bool CheckBoxOverlap(float x1, float y1, float x2, float y2, int32_t halfWidth,
                     int32_t halfHeight) {
  const float hw = static_cast<float>(halfWidth);
  const float hh = static_cast<float>(halfHeight);
  // Strict comparisons: the points must be less than twice the half sizes apart on each axis.
  return x2 - hw < x1 + hw && x1 - hw < x2 + hw && y2 - hh < y1 + hh && y1 - hh < y2 + hh;
}

void CancelPlayerShots(int32_t slot) {
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    BattleObject& shot = g_Shots[i];
    if (shot.state == 0 || shot.slot != slot) continue;
    // The held slot is read before the shot ends, for the turn-about below.
    const int32_t held = HeldPlayerSlot(shot);
    EndShot(shot, i);
    SpawnItems(TruncToInt(shot.x), TruncToInt(shot.y), 1, 1, slot);
    // Shots of non-player slots end and drop their item, but nothing happens to an owner.
    if (!IsPlayerSlot(slot)) continue;
    BattleObject& owner = g_Players[slot];
    if (owner.characterId == HOP_CHARACTER && shot.attackNumber == HOP_ATTACK) HopBack(owner);
    if (owner.characterId == HOLDING_CHARACTER && shot.attackNumber == HOLDING_ATTACK &&
        held >= 0) {
      // Half the circle: the held player's knock angle is reversed.
      g_Players[held].knockAngle = WrapAngle(g_Players[held].knockAngle + 128);
      g_AttachedShotFlag[held] = 0;
    }
  }
}

int32_t AngleFromTo(float fromX, float fromY, float toX, float toY) {
  // GetAngleBetween's count is reversed and shifted by one, then wrapped into the game's
  // convention.
  return WrapAngle(257 - GetAngleBetween(TruncToInt(fromX), TruncToInt(fromY), TruncToInt(toX),
                                         TruncToInt(toY)));
}

void EndShot(BattleObject& shot, int32_t shotIndex) {
  shot.state = 0;
  if (shot.characterId != HOLDING_CHARACTER || shot.attackNumber != HOLDING_ATTACK) return;
  // Whatever ends a holding shot lets its player go; a flag left behind
  // would name a freed record.
  const int32_t held = HeldPlayerSlot(shot);
  // Only a flag naming this very shot is cleared, so a newer holding shot on the same player keeps
  // it.
  if (held >= 0 && g_AttachedShotIndex[held] == shotIndex) g_AttachedShotFlag[held] = 0;
}

int32_t HeldPlayerSlot(const BattleObject& shot) {
  // timer2 also carries packed target points of up to about a million.
  return shot.timer2 >= 0 && shot.timer2 < PlayersInPlay() ? shot.timer2 : -1;
}

bool IsHoldingShot(int32_t slot, int32_t shotIndex) {
  if (shotIndex < 0 || shotIndex >= SHOT_CAPACITY) return false;
  const BattleObject& shot = g_Shots[shotIndex];
  return shot.state == 1 && shot.characterId == HOLDING_CHARACTER &&
         shot.attackNumber == HOLDING_ATTACK && shot.timer2 == slot;
}

void HopBack(BattleObject& player) {
  // A negative speed sends the player back against its heading at 4, lifted by the upward vz.
  player.timer = 100;
  player.vz = -3.0f;
  SetVelocityAlong(player, player.heading, -4.0f);
}

void ReleaseKeepingRecord(BattleObject& shot, int32_t attackNumber) {
  const int32_t state = shot.state;
  // While the new shots are made the record counts as live, so they cannot be placed in it; the
  // old state comes back after, and an ended shot stays ended.
  shot.state = 1;
  SpawnAttack(shot, attackNumber, shot.slot);
  shot.state = state;
}
