/*
 * Moves one shot per update and ends it when its time is up or it leaves the field. UpdateShot
 * builds a ShotFrame whose age is the shot's timer when the update began and whose owner is the
 * player in the shot's slot. RunMotion then chooses per character and attack number how the shot
 * steers, speeds, slows, stays pinned to an object, releases follow-up attacks and ends. After
 * that, UpdateShot moves the shot by its velocity, hit-tests it, drops it outside the play area,
 * applies the screen-edge rules and advances the timer. The motion code shares global state:
 * g_ShotHitInfo by shot index, g_Players, g_Familiars, g_ArenaHazards and g_ScreenShake.
 */
#include "battle/shot_update.h"

#include "battle/arena_map.h"
#include "battle/attack_init_common.h"
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/shot_geometry.h"
#include "battle/shot_hits.h"
#include "core/angles.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"

namespace {

// A shot whose owner has gone past the KO burst state ends on the update where its age is exactly
// this, before its motion runs.
constexpr int32_t GHOST_SHOT_AGE = 60;
constexpr float HIT_TEST_CEILING = -12.0f;  // a shot higher up passes over everything
// Once the shot's position passes any of these bounds it is ended and its hp is set to 0.
// Character 8's attack 6 is the one exception.
constexpr float PLAY_AREA_LEFT = -64.0f;
constexpr float PLAY_AREA_RIGHT = 704.0f;
constexpr float PLAY_AREA_TOP = -64.0f;
constexpr float PLAY_AREA_BOTTOM = 544.0f;
// Added to y whenever a shot is pinned to another object, so the shot sits 6 px lower than its
// anchor.
constexpr float HELD_Y = 6.0f;

// A shot's frame: the shot, its index, its age when the update began, and
// its owner player (none for the hazards' slot).
struct ShotFrame {
  BattleObject& shot;
  int32_t index;
  // Read from timer once, at the start of the update; UpdateShot adds 1 to timer only at the very
  // end.
  int32_t age;
  // Motion code that reads the owner either checks it first or runs behind a caller's check.
  BattleObject* owner;
};

// Ending does not leave the update. The rest of the motion, the move by velocity, the hit tests,
// the edge rules and the timer step all still run on this record.
void End(ShotFrame& f) {
  EndShot(f.shot, f.index);
}

// The comparison is strict, so EndAfter(f, 8) first ends the shot at age 9.
void EndAfter(ShotFrame& f, int32_t lastAge) {
  if (f.age > lastAge) End(f);
}

void Release(ShotFrame& f, int32_t attack) {
  SpawnAttack(f.shot, attack, f.shot.slot);
}

// Callers end the shot when this is true, that is, when the owner is in a hit slide or knockdown.
bool OwnerReacting(const ShotFrame& f) {
  return f.owner->state == STATE_HIT_SLIDE || f.owner->state == STATE_KNOCKDOWN;
}

void Scale(ShotFrame& f, float factor, int32_t lower, int32_t upper) {
  ScaleVelocityDuring(f.shot, factor, lower, upper);
}

void ScaleVelocity(BattleObject& object, float factor) {
  object.vx *= factor;
  object.vy *= factor;
}

// The shot held `distance` from the anchor along angle, `lower` px lower.
void HoldAt(BattleObject& shot, const BattleObject& anchor, int32_t angle, float distance,
            float lower) {
  // For an angle with UnitX 1 and UnitY 0, distance 16 and lower 6, the shot lands at (anchor.x +
  // 16, anchor.y + 6).
  shot.x = anchor.x + UnitX(angle) * distance;
  shot.y = anchor.y + UnitY(angle) * distance + lower;
}

// The familiar stands in for the owner when it fired the shot.
const BattleObject& OwnerOrFamiliar(const ShotFrame& f) {
  // A shot hitCooldown of 1 selects g_Familiars at the shot's slot. Any other value dereferences
  // the owner, so callers need a non-null owner.
  return f.shot.hitCooldown == 1 ? g_Familiars[f.shot.slot] : *f.owner;
}

// Slowing for 48 updates, quickening for 16, then homing.
void SlowQuickHome(ShotFrame& f) {
  // Age 0 never gets here. Starting at age 1, 47 slowings (0.96^47 ≈ 0.147) and 16 quickenings
  // (1.05^16 ≈ 2.18) leave about 0.32 of the starting velocity. The callers add the homing from
  // age 64.
  if (f.age < 48) {
    ScaleVelocity(f.shot, 0.96f);
  } else if (f.age < 64) {
    ScaleVelocity(f.shot, 1.05f);
  }
}

// --- Characters 0 and 10 -----------------------------------------------------------

void DiveWithOwner(ShotFrame& f) {
  SpawnEffect(f.shot, EFFECT_SKID_LOW);
  BattleObject& owner = *f.owner;
  // The shot copies the owner's z each update. While the owner is airborne (z < 0), the owner is
  // driven along its heading and the shot stays 16 px ahead of it.
  f.shot.z = owner.z;
  if (owner.z < 0.0f) {
    SetVelocityAlong(owner, owner.heading, 9.0f);
    HoldAt(f.shot, owner, owner.heading, 16.0f, HELD_Y);
    return;
  }
  // When the owner lands, only a record with damage above 69 releases attack 7. Every landing
  // shakes the screen and ends the shot.
  if (g_ShotHitInfo[f.index].damage > 69) Release(f, 7);
  g_ScreenShake = 20;
  End(f);
}

void HoldOnPlayer(ShotFrame& f) {
  // timer2 holds the held player's slot; an out-of-range value leaves the shot where it is.
  const int32_t held = f.shot.timer2;
  if (!IsPlayerSlot(held)) return;
  f.shot.x = g_Players[held].x;
  f.shot.y = g_Players[held].y + HELD_Y;
}

void MoveCharacter0Or10(ShotFrame& f) {
  const int32_t id = f.shot.characterId;
  switch (f.shot.attackNumber) {
    case 1:
      // Attack 1 differs by character: character 0 ends after age 48, while character 10 slows,
      // quickens and then homes.
      if (id == 0) {
        EndAfter(f, 48);
        Scale(f, 1.027f, 12, 64);
      } else {
        SlowQuickHome(f);
        if (f.age >= 64) {
          // Speed grows by 0.015 only on ages 64 to 89, so it stops growing after 26 steps, though
          // steering continues.
          if (f.age < 90) f.shot.speed += 0.015f;
          SteerShotToNearestEnemy(f.shot, 64, 90, 12, 1, 255);
        }
      }
      break;
    case 2:
      SpawnEffect(f.shot, EFFECT_SKID);
      EndAfter(f, 8);
      break;
    case 3:
      EndAfter(f, 72);
      Scale(f, 1.027f, 12, 64);
      break;
    case 4:
      if (f.owner != nullptr) DiveWithOwner(f);
      break;
    case 5:
      EndAfter(f, 8);
      break;
    case 6:
      EndAfter(f, 8);
      if (f.owner != nullptr) HoldAt(f.shot, *f.owner, f.owner->heading, 16.0f, 12.0f);
      break;
    case 7:
      // After age 8 the velocity decays by 0.91 each update, to about 0.05 of its value by age 32,
      // when the shot ends.
      if (f.age > 8) ScaleVelocity(f.shot, 0.91f);
      EndAfter(f, 32);
      break;
    case 8:
      EndAfter(f, 32);
      break;
    case 9:
      if (id == 10) HoldOnPlayer(f);
      break;
    default:
      break;
  }
}

// --- Character 1 ----------------------------------------------------------------------

void MoveCharacter1(ShotFrame& f) {
  switch (f.shot.attackNumber) {
    case 2:
      SteerShotToNearestEnemy(f.shot, 8, 64, 22, 1, 48);
      EndAfter(f, 107);
      break;
    case 3:
      EndAfter(f, 14);
      break;
    case 4:
      SteerShotToNearestEnemy(f.shot, 8, 72, 15, 1, 128);
      EndAfter(f, 127);
      break;
    case 5:
      SlowQuickHome(f);
      if (f.age >= 64) {
        // Here the speed growth has no age limit: it is 0.01 per update for as long as the shot
        // lives.
        f.shot.speed += 0.01f;
        SteerShotToNearestEnemy(f.shot, 64, 224, 18, 1, 255);
      }
      break;
    case 6:
      EndAfter(f, 20);
      break;
    case 7:
      if (f.owner != nullptr) {
        // The shot rides on the owner, 6 px lower, for its 24-update life.
        f.shot.x = f.owner->x;
        f.shot.y = f.owner->y + HELD_Y;
      }
      EndAfter(f, 24);
      break;
    case 8:
      EndAfter(f, 32);
      break;
    default:
      break;
  }
}

// --- Character 2 ----------------------------------------------------------------------

// The owner standing where its history last put it has stopped moving.
void ReleaseWhenOwnerStops(ShotFrame& f) {
  // A trail effect is spawned on odd ages even when the shot has no owner.
  if (f.age % 2 == 1) SpawnEffect(f.shot, EFFECT_STAR_TRAIL_ALT);
  if (f.owner == nullptr) return;
  BattleObject& owner = *f.owner;
  // A current position equal to trailX[0]/trailY[0] counts as stopped. Then the shot releases
  // attack 9, the owner hops back and the shot ends.
  if (owner.x != owner.trailX[0] || owner.y != owner.trailY[0]) return;
  Release(f, 9);
  HopBack(owner);
  End(f);
}

void MoveCharacter2(ShotFrame& f) {
  switch (f.shot.attackNumber) {
    case 2:
      Scale(f, 1.04f, 5, 50);
      break;
    case 4:
      Scale(f, 1.05f, 15, 60);
      // On odd ages the shot dispatches hit type 13 at its own position, so it fires on every
      // second update while it flies.
      if (f.age % 2 == 1) DispatchShotHit(f.shot, f.shot, 13);
      break;
    case 6:
      ReleaseWhenOwnerStops(f);
      break;
    case 7:
    case 8:
      EndAfter(f, 32);
      break;
    case 9:
      EndAfter(f, 48);
      ScaleVelocity(f.shot, 0.95f);
      break;
    default:
      break;
  }
}

// --- Characters 3, 6 and 7 --------------------------------------------------------------

void DropFromAbove(ShotFrame& f) {
  BattleObject& shot = f.shot;
  // Negative z means the shot is above the ground. It falls by vz each update, and only a vz
  // already above 28 gains a further 0.6.
  if (shot.z < 0.0f) {
    shot.z += shot.vz;
    if (shot.vz > 28.0f) shot.vz += 0.6f;
    // On reaching the ground, z and vz are clamped to 0 and the landing dispatches the record's
    // own hitType once. Later updates skip this branch because z is no longer negative.
    if (shot.z >= 0.0f) {
      shot.z = 0.0f;
      shot.vz = 0.0f;
      PlaySoundEffect(SE_HIT);
      DispatchShotHit(shot, shot, g_ShotHitInfo[f.index].hitType);
    }
  }
  // The landed shot stays until age 1000 unless something else ends it.
  EndAfter(f, 999);
}

void MoveCharacter3Family(ShotFrame& f) {
  switch (f.shot.attackNumber) {
    case 2:
      PauseAndReaimShot(f.shot, 30, 6.5f, 0);
      break;
    case 4:
      PauseAndReaimShot(f.shot, 80, 9.0f, 1);
      break;
    case 5:
      PauseAndReaimShot(f.shot, 80, 13.0f, 2);
      break;
    case 6:
      DropFromAbove(f);
      break;
    default:
      break;
  }
}

// --- Character 4 ----------------------------------------------------------------------

void SwingBeside(ShotFrame& f) {
  // The facing is read before any ending because the shot keeps being placed during the update in
  // which it ends.
  const int32_t facing = f.owner->heading;
  EndAfter(f, 8);
  if (OwnerReacting(f)) End(f);
  f.shot.speed = 0.0f;
  HoldAt(f.shot, OwnerOrFamiliar(f), facing, 36.0f, HELD_Y);
  // A facing below 64 or above 192 turns the shot +8 per update, and any other facing turns it −8,
  // so the swing direction follows the owner's side.
  const int32_t turn = facing < 64 || facing > 192 ? 8 : -8;
  f.shot.heading = WrapAngle(f.shot.heading + turn);
}

void LungeWithOwner(ShotFrame& f) {
  BattleObject& owner = *f.owner;
  // After age 8 the shot ends and the owner's velocity drops to 10%. Before age 7 (ages 1 to 6)
  // the owner is driven along its heading at 14.
  if (f.age > 8) {
    End(f);
    ScaleVelocity(owner, 0.1f);
  }
  if (OwnerReacting(f)) End(f);
  f.shot.speed = 1.0f;
  HoldAt(f.shot, OwnerOrFamiliar(f), f.shot.heading, 42.0f, HELD_Y);
  if (f.age < 7) SetVelocityAlong(owner, owner.heading, 14.0f);
}

// Attacks 6 and 7: the shot in front of the owner, burst at age 4.
void BurstInFront(ShotFrame& f, int32_t bursts, const BattleObject& anchor) {
  // At age 4 only, the given number of glow effects are spawned on the owner.
  if (f.age == 4) {
    for (int32_t i = 0; i < bursts; ++i) SpawnEffect(*f.owner, EFFECT_GLOW);
  }
  if (OwnerReacting(f)) End(f);
  f.shot.speed = 1.0f;
  f.shot.heading = WrapAngle(f.owner->heading);
  HoldAt(f.shot, anchor, f.owner->heading, 36.0f, HELD_Y);
}

void MoveCharacter4(ShotFrame& f) {
  const int32_t attack = f.shot.attackNumber;
  // Attacks 2 and 4 to 7 dereference the owner, so a shot without an owner skips its motion
  // entirely. Attack 3 does not need an owner.
  if (attack >= 2 && attack <= 7 && attack != 3 && f.owner == nullptr) return;
  switch (attack) {
    case 1:
      Scale(f, 1.05f, 12, 50);
      break;
    case 2:
      SwingBeside(f);
      break;
    case 3:
      Scale(f, 1.05f, 12, 64);
      break;
    case 4:
      LungeWithOwner(f);
      break;
    case 5:
      EndAfter(f, 20);
      HoldAt(f.shot, *f.owner, f.owner->heading, 36.0f, HELD_Y);
      break;
    case 6:
      // Ending at age 12 does not stop BurstInFront, which still places the shot this update.
      if (f.age >= 12) End(f);
      BurstInFront(f, 2, *f.owner);
      break;
    case 7:
      EndAfter(f, 24);
      BurstInFront(f, 1, OwnerOrFamiliar(f));
      break;
    case 8:
      EndAfter(f, 8);
      break;
    default:
      break;
  }
}

// --- Character 5 ----------------------------------------------------------------------

// Attacks 7 and 8 ride on the owner until its charge lets them go.
void RideOwner(ShotFrame& f, int32_t followUp, float pushBack) {
  BattleObject& owner = *f.owner;
  f.shot.x = owner.x;
  f.shot.y = owner.y;
  // The follow-up goes out when the owner is charging with a nonzero timer2. The owner is then
  // marked not to move and pushed backwards: −8 for attack 7 and −6 for attack 8.
  if (owner.timer2 != 0 && owner.state == STATE_CHARGE) {
    Release(f, followUp);
    owner.noMoveFlag = 1;
    SetVelocityAlong(owner, owner.heading, -pushBack);
    End(f);
  }
  // An owner in a hit slide or knockdown makes the shot end with a small puff instead.
  if (OwnerReacting(f)) {
    SpawnEffect(f.shot, EFFECT_SMALL_PUFF);
    End(f);
  }
}

void MoveCharacter5(ShotFrame& f) {
  const int32_t attack = f.shot.attackNumber;
  const bool powerUp = InPowerUp(f.shot.slot);
  switch (attack) {
    case 2:
      Scale(f, 0.96f, 2, 60);
      // Without the power-up this shot ends after age 96; with it, after age 160.
      if (f.age > (powerUp ? 160 : 96)) {
        SpawnEffect(f.shot, EFFECT_PUFF);
        End(f);
      }
      break;
    case 3:
      Scale(f, 1.02f, 4, 40);
      break;
    case 4:
      // Puffs appear at ages 27, 55, 83 and so on. Under the power-up the shot homes at speed 1.25
      // after age 80 and lives to 320 instead of 160.
      if (f.age % 28 == 27) SpawnEffect(f.shot, EFFECT_SMALL_PUFF);
      Scale(f, 0.96f, 2, 80);
      if (powerUp && f.age > 80) {
        f.shot.speed = 1.25f;
        SteerShotToNearestEnemy(f.shot, 80, 320, 15, 1, 144);
      }
      if (f.age > (powerUp ? 320 : 160)) {
        SpawnEffect(f.shot, EFFECT_SMALL_PUFF);
        End(f);
      }
      break;
    case 5:
      EndAfter(f, 16);
      break;
    case 6:
      if (f.owner == nullptr) break;
      // Once the owner is on the ground the shot ends and lifts the owner. z = −0.01 makes a z < 0
      // test, such as the one in DiveWithOwner, see the owner as airborne.
      if (f.owner->z >= 0.0f) {
        End(f);
        f.owner->vz = -1.5f;
        f.owner->z = -0.01f;
      }
      HoldAt(f.shot, *f.owner, f.owner->heading, 16.0f, HELD_Y);
      break;
    case 7:
      if (f.owner != nullptr) RideOwner(f, 2, 8.0f);
      break;
    case 8:
      if (f.age % 28 == 27) SpawnEffect(f.shot, EFFECT_SMALL_PUFF);
      if (f.owner != nullptr) RideOwner(f, 4, 6.0f);
      break;
    default:
      break;
  }
}

// --- Character 8 ----------------------------------------------------------------------

// Attacks 2 and 4: the owner charges behind the shot, at half damage. The
// power-up's release goes out before the shot ends, so it never takes this
// shot's own record.
void ChargeBehind(ShotFrame& f, int32_t until, float ownerSpeed) {
  BattleObject& owner = *f.owner;
  // Until age `until`, the owner is driven at ownerSpeed with the shot 12 px ahead. From then on
  // the owner's velocity is cut to 40% and the shot ends.
  const bool over = f.age >= until;
  if (!over) {
    owner.hitCooldown = -2;
    SetVelocityAlong(owner, owner.heading, ownerSpeed);
    HoldAt(f.shot, owner, f.shot.heading, 12.0f, HELD_Y);
  } else {
    ScaleVelocity(owner, 0.4f);
  }
  // Under the power-up, attack 9 is released on ages 2, 5, 8 and so on.
  if (InPowerUp(f.shot.slot) && f.age % 3 == 2) Release(f, 9);
  if (over) End(f);
}

// Attack 7 circles out from the point packed in timer2.
void SpiralOut(ShotFrame& f) {
  BattleObject& shot = f.shot;
  // The heading advances 6 per update while the radius grows by 2 px per age; at age 10 the shot
  // is 20 px from the packed centre.
  shot.heading = WrapAngle(shot.heading + 6);
  const TargetPoint centre = UnpackTargetPoint(shot.timer2);
  const float c = UnitX(shot.heading);
  const float s = UnitY(shot.heading);
  shot.x = centre.x + c * 2.0f * static_cast<float>(f.age);
  shot.y = centre.y + s * 2.0f * static_cast<float>(f.age);
  // The vector (−12·age·s, 12·age·c) is perpendicular to the radius (c, s), so the knock angle
  // follows the tangent of the spiral.
  const int32_t along = GetAngleBetween(TruncToInt(static_cast<float>(-12 * f.age) * s),
                                        TruncToInt(static_cast<float>(12 * f.age) * c), 0, 0);
  shot.knockAngle = WrapAngle(257 - along);
  if (InPowerUp(f.shot.slot) && f.age % 6 == 5) Release(f, 9);
  EndAfter(f, 64);
}

void MoveCharacter8(ShotFrame& f) {
  const bool powerUp = InPowerUp(f.shot.slot);
  switch (f.shot.attackNumber) {
    case 1:
      Scale(f, 1.05f, 12, 48);
      if (powerUp && f.age % 10 == 9) Release(f, 9);
      break;
    case 2:
      if (f.owner != nullptr) ChargeBehind(f, 21, 17.0f);
      break;
    case 3:
      Scale(f, 1.02f, 8, 60);
      // The fourth argument grows with age: age 10 gives 6.
      SteerShotTowardPoint(f.shot, 2, 72, f.age / 2 + 1, 32, 4);
      if (powerUp && f.age % 15 == 14) Release(f, 9);
      break;
    case 4:
      if (f.owner != nullptr) ChargeBehind(f, 14, 15.0f);
      break;
    case 5:
      EndAfter(f, 12);
      break;
    case 6:
      EndAfter(f, 42);
      break;
    case 7:
      SpiralOut(f);
      break;
    case 8:
      EndAfter(f, 10);
      if (f.owner != nullptr) HoldAt(f.shot, *f.owner, f.shot.heading, 16.0f, HELD_Y);
      break;
    case 9:
      // Before age 60 the shot is held still in place. The steering call covers the window from
      // age 60 to 72.
      if (f.age < 60) {
        f.shot.vx = 0.0f;
        f.shot.vy = 0.0f;
      }
      SteerShotToNearestEnemy(f.shot, 60, 72, 12, 1, 255);
      break;
    case 10:
      Scale(f, 1.02f, 12, 60);
      break;
    default:
      break;
  }
}

// --- The arena hazards ------------------------------------------------------------------

// Attack 3 hangs at the top, then drops.
void HangThenDrop(ShotFrame& f, int32_t dropAge, float dropSpeed) {
  BattleObject& shot = f.shot;
  // From age 65 until the drop, vy is 1 while y is below 18 and 0 after that, so the shot eases
  // down to about y 18 and hangs there.
  if (f.age >= 65 && f.age < dropAge) shot.vy = shot.y < 18.0f ? 1.0f : 0.0f;
  if (f.age == dropAge) {
    shot.speed = dropSpeed;
    shot.vy = dropSpeed;
    PlaySoundEffect(SE_SHOT_C);
  }
}

void MoveHazardShot(ShotFrame& f) {
  switch (f.shot.attackNumber) {
    case 1:
      EndAfter(f, 64);
      break;
    case 2:
      EndAfter(f, 3);
      break;
    case 3:
      // In arena 2 the shot drops at age 160 with speed 11. Elsewhere it drops at 224 with speed
      // 14 and leaves a skid effect after age 72.
      if (g_ArenaId == 2) {
        HangThenDrop(f, 160, 11.0f);
      } else {
        if (f.age > 72) SpawnEffect(f.shot, EFFECT_DROP_SKID);
        HangThenDrop(f, 224, 14.0f);
      }
      break;
    case 4: {
      EndAfter(f, 6);
      // timer2 indexes g_ArenaHazards. Out-of-range values skip the pinning, but the age limit
      // above still applies.
      const int32_t hazard = f.shot.timer2;
      if (hazard < 0 || hazard >= ARENA_HAZARD_CAPACITY) break;
      const BattleObject& walker = g_ArenaHazards[hazard];
      HoldAt(f.shot, walker, walker.heading, 8.0f, HELD_Y);
      break;
    }
    case 5:
      PauseAndReaimShot(f.shot, 80, 13.0f, 2);
      break;
    default:
      break;
  }
}

// --- The frame --------------------------------------------------------------------------

void RunMotion(ShotFrame& f) {
  // An unlisted character gets no motion, but the shot still moves by its velocity and goes
  // through the hit and edge steps.
  switch (f.shot.characterId) {
    case 0:
    case 10:
      MoveCharacter0Or10(f);
      break;
    case 1:
      MoveCharacter1(f);
      break;
    case 2:
      MoveCharacter2(f);
      break;
    case 3:
    case 6:
    case 7:
      MoveCharacter3Family(f);
      break;
    case 4:
      MoveCharacter4(f);
      break;
    case 5:
      MoveCharacter5(f);
      break;
    case 8:
      MoveCharacter8(f);
      break;
    case OWNER_ID_ARENA_HAZARD:
      MoveHazardShot(f);
      break;
    default:
      break;
  }
}

bool IsGhostShot(const ShotFrame& f) {
  // Applies only to a shot with an owner, and only once the owner's state is past STATE_KO_BURST.
  return f.owner != nullptr && f.owner->state > STATE_KO_BURST;
}

bool HasLeftPlayArea(const BattleObject& shot) {
  return shot.x < PLAY_AREA_LEFT || shot.x > PLAY_AREA_RIGHT || shot.y < PLAY_AREA_TOP ||
         shot.y > PLAY_AREA_BOTTOM;
}

// Attack 5 of character 1 and attack 4 of character 2 burst at the edge.
void BurstAtEdge(ShotFrame& f) {
  // Attack 8 is released before the shot ends. The wall sound and a hit of type 0 follow the end,
  // using the shot's last position.
  Release(f, 8);
  DispatchShotHit(f.shot, f.shot, 14);
  g_ScreenShake = 20;
  End(f);
  PlaySoundEffect(SE_WALL);
  DispatchShotHit(f.shot, f.shot, 0);
}

void BounceOffEdge(ShotFrame& f, float m, float r) {
  BattleObject& shot = f.shot;
  // hp counts the bounces left, so a shot with hp 2 bounces twice and ends on its third edge
  // contact.
  if (shot.hp == 0) {
    End(f);
    return;
  }
  // A side wall (corners included) mirrors heading as 128 − h, and a top or bottom wall as 256 −
  // h. For example, heading 32 becomes 96 at a side wall and 224 at the top or bottom.
  if (shot.x < m || shot.x > 648.0f - r) {
    shot.vx = -shot.vx;
    shot.heading = WrapAngle(128 - shot.heading);
  } else {
    shot.vy = -shot.vy;
    shot.heading = WrapAngle(256 - shot.heading);
  }
  PlaySoundEffect(SE_WALL);
  DispatchShotHit(shot, shot, 0);
  shot.hp -= 1;
}

// The held player's shot lets go at the edge (ending it frees the player);
// its last release may take this very record.
void LetGoAtEdge(ShotFrame& f) {
  // This shake of 30 is stronger than the shake of 20 used in the other edge cases.
  g_ScreenShake = 30;
  End(f);
  Release(f, 7);
}

void ApplyEdgeRule(ShotFrame& f, float m, float r) {
  const int32_t id = f.shot.characterId;
  const int32_t attack = f.shot.attackNumber;
  // Only these character and attack pairs react to the edges; every other shot crosses them
  // unchanged until the play-area bounds end it.
  if ((id == 1 && attack == 5) || (id == 2 && attack == 4)) {
    BurstAtEdge(f);
  } else if (id == 2 && attack == 2) {
    Release(f, 7);
    End(f);
    PlaySoundEffect(SE_WALL);
    DispatchShotHit(f.shot, f.shot, 0);
  } else if (id == 2 && attack == 6) {
    Release(f, 9);
    if (f.owner != nullptr) HopBack(*f.owner);
    End(f);
  } else if (id == 3 && (attack == 1 || attack == 3)) {
    BounceOffEdge(f, m, r);
  } else if (id == 10 && attack == 9) {
    LetGoAtEdge(f);
  }
}

void CheckScreenEdges(ShotFrame& f) {
  const float r = static_cast<float>(g_ShotHitInfo[f.index].hitRadius);
  // A hitRadius of 16 gives m = 8, so the rule triggers below x or y 8, past x 632 or past y 472.
  const float m = r - 8.0f;
  const BattleObject& shot = f.shot;
  if (shot.x < m || shot.x > 648.0f - r || shot.y < m || shot.y > 488.0f - r) {
    ApplyEdgeRule(f, m, r);
  }
}

}  // namespace

void UpdateShot(BattleObject& shot, int32_t shotIndex) {
  // An index outside the shot capacity leaves the shot untouched, including its timer.
  if (shotIndex < 0 || shotIndex >= SHOT_CAPACITY) return;
  BattleObject* owner = IsPlayerSlot(shot.slot) ? &g_Players[shot.slot] : nullptr;
  ShotFrame f{shot, shotIndex, shot.timer, owner};
  // At age 0 the shot neither runs its motion nor moves, yet it is still hit-tested and checked
  // against the edges.
  if (f.age != 0) {
    if (IsGhostShot(f) && f.age == GHOST_SHOT_AGE) End(f);
    RunMotion(f);
    shot.x += shot.vx;
    shot.y += shot.vy;
  }
  if (shot.z > HIT_TEST_CEILING) {
    // A hit returns before the map test, the play-area rule, the edge rules and the timer step, so
    // the timer does not advance on that update.
    if (HitTestShot(shot, shotIndex)) return;
    HitTestShotAgainstMap(shot, shotIndex);
  }
  // Character 8's attack 6 is exempt from the play-area rule, though the edge check still runs for
  // it.
  const bool mayLeave = shot.characterId == 8 && shot.attackNumber == 6;
  if (HasLeftPlayArea(shot) && !mayLeave) {
    End(f);
    shot.hp = 0;
  }
  // The edge rules run even for a shot that was just ended above.
  CheckScreenEdges(f);
  ++shot.timer;
}
