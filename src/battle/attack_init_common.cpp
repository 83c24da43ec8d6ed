/*
 * Builds the AttackCall that every initialiser works on, and provides the placement, aim, gap and
 * push moves the attack tables are written in. BeginAttack copies the source into `from` before
 * anything moves. Placement then reads that copy and writes the shot, while SetGap and Push write
 * the live source. The hit-record helpers reach g_ShotHitInfo through the index kept in the shot's
 * knockdownMeter, and they clamp every stored value to 0..65535. Steering points are packed into
 * timer2 as xPart times 1000 plus yPart, and unpacking removes the offsets again.
 */
#include "battle/attack_init_common.h"

#include <algorithm>
#include <cassert>

#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/numeric.h"
#include "core/resources.h"

namespace {

constexpr float BASE_DISTANCE = 16.0f;
constexpr float POWER_UP_GAP_FACTOR = 0.8f;
constexpr int32_t PACKED_Y_PARTS = 1000;
// The largest x part whose packed value still fits in 32 bits.
constexpr int32_t PACKED_X_PART_MAX = INT32_MAX / PACKED_Y_PARTS - 1;
constexpr float FIELD_DROP = 20.0f;
constexpr float FIELD_SPEED = 1.0f;
constexpr int32_t FIELD_HARD_KNOCK_UNTIL = 135;

// The result is always in range: a sum of 65500 + 100 becomes 65535, and a negative sum becomes 0.
uint16_t ClampToField(int32_t value) {
  return static_cast<uint16_t>(std::clamp(value, 0, 65535));
}

}  // namespace

AttackCall BeginAttack(BattleObject& source, BattleObject& shot, float dropY) {
  // `from` is copied here, before PlaceAhead writes the shot. When source and shot are one record,
  // the copy still holds where the source stood.
  AttackCall call{source, source, shot, shot.slot, WrapAngle(source.heading), dropY};
  PlaceAhead(call, BASE_DISTANCE, call.heading);
  // BeginAttack runs once per initialiser call, so a volley of four counts four shots.
  if (IsStatSlot(call.slot)) ++g_ShotsFired[call.slot];
  return call;
}

void PlaceAhead(AttackCall& call, float distance, int32_t angle) {
  call.shot.x = call.from.x + distance * UnitX(angle);
  // Only y gets dropY, so PlaceAhead with distance 0 still differs from PlaceAtSource.
  call.shot.y = call.from.y + distance * UnitY(angle) + call.dropY;
}

void PlaceAtSource(AttackCall& call) {
  call.shot.x = call.from.x;
  call.shot.y = call.from.y;
}

void Aim(AttackCall& call, int32_t heading, float speed) {
  call.shot.heading = WrapAngle(heading);
  call.shot.speed = speed;
}

void StandStill(AttackCall& call) {
  Aim(call, call.heading, 0.0f);
}

void SetGap(AttackCall& call, int32_t gap) {
  // This writes the source, not the shot. For a player, MayRelease waits until timer2 falls back
  // to 0.
  call.source.timer2 = gap;
}

void Push(AttackCall& call, float k) {
  SetVelocityAlong(call.source, call.heading, k);
}

int32_t VolleyIndex(int32_t remaining, int32_t shots) {
  // The first call gets `shots`, and later calls get what the previous one returned. With shots 4
  // the calls see 4, 3, 2 and 1; each returns r - 1, and the 0 returned after index 1 ends the
  // spawner's loop.
  return IsFirstShot(remaining) ? shots : std::clamp(remaining, 1, shots);
}

int32_t ReleaseCount(int32_t slot) {
  return IsPlayerSlot(slot) ? g_AttackReleaseCount[slot] : 0;
}

void CapChargeFrames(int32_t slot, int32_t cap) {
  if (IsPlayerSlot(slot)) g_ChargeFrames[slot] = std::min(g_ChargeFrames[slot], cap);
}

int32_t ChargeFrames(int32_t slot) {
  return IsPlayerSlot(slot) ? g_ChargeFrames[slot] : 0;
}

void ClearChargeFrames(int32_t slot) {
  if (IsPlayerSlot(slot)) g_ChargeFrames[slot] = 0;
}

ShotHitInfo* HitInfoOf(const BattleObject& shot) {
  // The spawner stored the record index as a float. An index outside 0..SHOT_CAPACITY-1 gives
  // null, and the damage setters then change nothing.
  const int32_t index = TruncToInt(shot.knockdownMeter);
  if (index < 0 || index >= SHOT_CAPACITY) return nullptr;
  return &g_ShotHitInfo[index];
}

void AddDamage(const BattleObject& shot, int32_t damage, int32_t knockback) {
  if (ShotHitInfo* info = HitInfoOf(shot)) {
    info->damage = ClampToField(info->damage + damage);
    info->knockback = ClampToField(info->knockback + knockback);
  }
}

int32_t StillOnSource(AttackCall& call) {
  PlaceAtSource(call);
  StandStill(call);
  return 0;
}

int32_t FieldAndStillShots(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 5:
      call.shot.x = call.from.x;
      call.shot.y = call.from.y + FIELD_DROP;
      Aim(call, call.heading, FIELD_SPEED);
      SetGap(call, 4);
      // The source's timer as it stood when the call began decides this: below 135 the knockback
      // is set to 99.
      if (call.from.timer < FIELD_HARD_KNOCK_UNTIL) SetKnockback(call.shot, 99);
      return 0;
    case 6:
      StandStill(call);
      PlaySoundEffect(SE_SYUN4);
      return 0;
    case 8:
      StillOnSource(call);
      SetGap(call, 8);
      return 0;
  }
  StandStill(call);
  return remaining;
}

void SetDamage(const BattleObject& shot, int32_t damage, int32_t knockback) {
  if (ShotHitInfo* info = HitInfoOf(shot)) {
    info->damage = ClampToField(damage);
    info->knockback = ClampToField(knockback);
  }
}

void SetKnockback(const BattleObject& shot, int32_t knockback) {
  if (ShotHitInfo* info = HitInfoOf(shot)) info->knockback = ClampToField(knockback);
}

void ScaleGapInPowerUp(AttackCall& call) {
  if (!InPowerUp(call.slot)) return;
  // A gap of 8 becomes 6.4, which truncates to 6.
  call.source.timer2 = TruncToInt(static_cast<float>(call.source.timer2) * POWER_UP_GAP_FACTOR);
}

int32_t ClockPhase(int32_t clock, int32_t divisor) {
  const int32_t phase = clock % divisor;
  // A negative remainder is shifted up: a clock of -3 with divisor 4 gives -3, which becomes 1.
  return phase < 0 ? phase + divisor : phase;
}

int32_t PackTargetPoint(int32_t xPart, int32_t yPart) {
  // Every attack packs points well inside the arena; a point outside must
  // not read back as a different place.
  assert(xPart >= 0 && xPart <= PACKED_X_PART_MAX);
  assert(yPart >= 0 && yPart < PACKED_Y_PARTS);
  // The clamps keep the packing in range when asserts are compiled out. For example, xPart 420 and
  // yPart 300 pack to 420300.
  return std::clamp(xPart, 0, PACKED_X_PART_MAX) * PACKED_Y_PARTS +
         std::clamp(yPart, 0, PACKED_Y_PARTS - 1);
}

TargetPoint UnpackTargetPoint(int32_t packed) {
  // Here 420300 gives 420 - 320 = 100 for x, and 300 - 280 = 20 for y.
  return {static_cast<float>(packed / PACKED_Y_PARTS - TARGET_POINT_X_OFFSET),
          static_cast<float>(packed % PACKED_Y_PARTS - TARGET_POINT_Y_OFFSET)};
}
