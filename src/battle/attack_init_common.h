// The steps every attack initialiser shares, and the small moves the
// characters' attack tables are written in.
#pragma once

#include <cstdint>

#include "battle/attack_spawner.h"
#include "core/battle_objects.h"

// One call of an initialiser. The source is read from a copy taken when the
// call began: a follow-up shot may be spawned into the record of the shot
// that fires it, and it must still start where that shot was.
struct AttackCall {
  BattleObject& source;  // the release gap, pushes and turns land here
  const BattleObject from;
  BattleObject& shot;
  int32_t slot;     // the shot's owner slot
  int32_t heading;  // the source's heading when the call began
  float dropY;      // how far below the source the character's shots start
};

// The first common steps: the shot at its base point, 16 ahead of the source
// and dropY lower, and counted as fired.
AttackCall BeginAttack(BattleObject& source, BattleObject& shot, float dropY);

// distance along angle from the source, dropY lower.
void PlaceAhead(AttackCall& call, float distance, int32_t angle);
// Exactly on the source.
void PlaceAtSource(AttackCall& call);
void Aim(AttackCall& call, int32_t heading, float speed);
// The source's own way, without speed: the start of every attack whose
// table sets no flight.
void StandStill(AttackCall& call);
// The release gap: frames before the source may release its next shot.
void SetGap(AttackCall& call, int32_t gap);
// The source's velocity set to k along its heading (negative: backwards).
void Push(AttackCall& call, float k);
// Exactly on the source, standing still; no volley follows.
int32_t StillOnSource(AttackCall& call);
// Attacks 5, 6 and 8 as character 5 and the arena hazards share them: the
// field, slow along the heading below the source and knocking hard only in
// its first frames; a still shot with its sound; a still shot on the source
// with a gap of 8. Any other attack stands still and keeps the volley count.
int32_t FieldAndStillShots(AttackCall& call, int32_t remaining);

// The index r of this shot in a volley of `shots` (shots down to 1).
int32_t VolleyIndex(int32_t remaining, int32_t shots);
inline bool IsFirstShot(int32_t remaining) {
  return remaining == 0;
}

// Per-player state read by the tables; the hazards' slot 4 has none.
int32_t ReleaseCount(int32_t slot);
void CapChargeFrames(int32_t slot, int32_t cap);
int32_t ChargeFrames(int32_t slot);
void ClearChargeFrames(int32_t slot);

// The shot's hit record, found through the index the spawner stored in it;
// null for a record that names none.
ShotHitInfo* HitInfoOf(const BattleObject& shot);
void AddDamage(const BattleObject& shot, int32_t damage, int32_t knockback);
void SetDamage(const BattleObject& shot, int32_t damage, int32_t knockback);
void SetKnockback(const BattleObject& shot, int32_t knockback);

// In power-up the gap of characters 0, 1, 6, 7 and 10 shrinks by a fifth on
// every shot, so a volley shrinks it once per shot.
void ScaleGapInPowerUp(AttackCall& call);

// A clock value reduced to 0..divisor-1 (the scene clock is negative on
// the frame of a scene change).
int32_t ClockPhase(int32_t clock, int32_t divisor);

// A steering point kept in a shot's timer2 as xPart x 1000 + yPart, where
// xPart = x + TARGET_POINT_X_OFFSET and yPart = y + TARGET_POINT_Y_OFFSET. It
// reads back right only while yPart stays within 0..999 and xPart is not
// negative, so both are held there.
constexpr int32_t TARGET_POINT_X_OFFSET = 320;
constexpr int32_t TARGET_POINT_Y_OFFSET = 280;
int32_t PackTargetPoint(int32_t xPart, int32_t yPart);

struct TargetPoint {
  float x;
  float y;
};
// The point a packed timer2 names.
TargetPoint UnpackTargetPoint(int32_t packed);
