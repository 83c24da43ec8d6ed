/*
 * Turns one release into live shots. SpawnAttack reads the table entry for the owner slot and
 * attack number, then for each shot takes the first free record and fills the fields all shots
 * share. It copies and adjusts the hit data, runs the character's initialiser, applies
 * per-character fixes, and derives velocity and trail. The initialiser's return value is the count
 * still to make, and the loop repeats while it is above 0. The hit arrays are indexed in parallel
 * with g_Shots.
 */
#include "battle/attack_spawner.h"

#include <cstring>

#include "battle/attack_initialisers.h"
#include "battle/familiar.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/selection_state.h"

ShotHitInfo g_ShotHitInfo[SHOT_CAPACITY];
uint8_t g_ShotHitFlags[SHOT_CAPACITY][PLAYER_SLOTS];

namespace {

constexpr int32_t OWNER_ID_TABLE_ROWS = 12;  // character ids 0-11 have bonus rows

// Damage added to a shot fired during its owner slot's power-up, by owner
// character and attack number 1-10.
constexpr int16_t POWER_UP_DAMAGE_BONUS[OWNER_ID_TABLE_ROWS][ATTACKS_PER_CHARACTER] = {
    {2, 4, 3, 8, 0, 0, 5, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 4, 1, 4, 1, 0, 9, 12, 0, 0}, {-4, -6, -1, 0, 0, 0, 0, 0, 0, 0},
    {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},  {-1, 8, -2, 10, 0, 0, 0, 0, 0, 0},
    {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},  {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},
    {0, 6, 0, 8, 0, 0, 2, 0, 0, 0},  {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},
    {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},  {0, 2, 0, 2, 0, 0, 2, 0, 0, 0},
};

// Damage added while a character-0 player's low-life latch is set.
constexpr int16_t LOW_LIFE_DAMAGE_BONUS[ATTACKS_PER_CHARACTER] = {1, 8, 2, 10, 0, 0, 3, 0, 0, 0};

constexpr int32_t CHARACTER_4_LUNGE_ATTACK = 5;
constexpr float CHARACTER_4_LUNGE_SPEED = 15.0f;
constexpr int32_t CHARACTER_4_LUNGE_DAMAGE = 56;
constexpr int32_t HAZARD_HELD_ATTACK = 4;
constexpr float TRAIL_LEAD = 2.2f;

// Hit data is unsigned 16-bit: a value outside it, whether from a growing
// radius of a marker timer or a bonus below zero, is held at its nearest end.
uint16_t ToHitField(float value) {
  // Written as a negated comparison so that NaN also gives 0.
  if (!(value > 0.0f)) return 0;
  if (value >= 65535.0f) return UINT16_MAX;
  return static_cast<uint16_t>(value);
}

uint16_t AddToHitField(uint16_t field, int32_t amount) {
  // The field is promoted to int before adding. So 65530 + 10 gives 65535, and 2 - 4 gives 0.
  const int32_t sum = field + amount;
  return static_cast<uint16_t>(sum < 0 ? 0 : sum > UINT16_MAX ? UINT16_MAX : sum);
}

int32_t FirstFreeShot() {
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    // A record with state 0 is free; the first one found is taken.
    if (g_Shots[i].state == 0) return i;
  }
  return -1;
}

void FillCommonFields(BattleObject& shot, const BattleObject& owner, int32_t attack, int32_t s,
                      int32_t index) {
  shot.characterId = owner.characterId;
  shot.attackNumber = attack;
  // Marking the record taken makes the next shot of the same volley skip it.
  shot.state = 1;
  shot.hitCooldown = 0;
  // HitInfoOf later reads this float back as the index of the hit record.
  shot.knockdownMeter = static_cast<float>(index);
  shot.slot = static_cast<int16_t>(s);
  const bool teamSide = g_TeamMode == 1 && IsPlayerSlot(s);
  // In team mode a player's shot carries its team; otherwise it carries its slot.
  shot.gauge = static_cast<float>(teamSide ? g_Team[s] : s);
  shot.timer = 0;
  shot.timer2 = 0;
  shot.z = 0.0f;
}

void CopyHitData(int32_t index, const AttackSpec& entry) {
  ShotHitInfo& info = g_ShotHitInfo[index];
  info.damage = entry.damage;
  info.knockback = entry.knockback;
  info.hitRadius = entry.hitRadius;
  info.hitType = static_cast<uint16_t>(entry.hitType);
  info.drawOnTop = entry.drawOnTop;
  // Clearing the flags lets a reused record hit each player again.
  std::memset(g_ShotHitFlags[index], 0, sizeof g_ShotHitFlags[index]);
}

void ScaleRadius(ShotHitInfo& info, float factor) {
  info.hitRadius = ToHitField(static_cast<float>(info.hitRadius) * factor);
}

void ApplyPowerUp(ShotHitInfo& info, int32_t id, int32_t attack) {
  if (id >= 0 && id < OWNER_ID_TABLE_ROWS) {
    // attack - 1 is in range, because SpawnAttack accepts only attacks 1..10.
    info.damage = AddToHitField(info.damage, POWER_UP_DAMAGE_BONUS[id][attack - 1]);
  }
  if (id == 2 && attack >= 7) ScaleRadius(info, 1.5f);
  if (id == 5 && (attack == 2 || attack == 7)) ScaleRadius(info, 1.5f);
  if (id == 4 && (attack == 2 || attack == 4 || attack == 7)) ScaleRadius(info, 1.75f);
}

// Attack 5 of characters 0 and 5 grows with the time the owner has spent in
// its spell card.
void GrowRadius(ShotHitInfo& info, const BattleObject& owner, int32_t id, int32_t attack) {
  if (attack != 5) return;
  const float radius = static_cast<float>(info.hitRadius);
  if (id == 0) {
    // For example, an owner timer of 300 and a radius of 40 give 80 × 0.31 + 40 = 64.8, stored as
    // 64. A timer above 380 shrinks the radius instead.
    info.hitRadius = ToHitField(static_cast<float>(380 - owner.timer) * 0.31f + radius);
  } else if (id == 5) {
    info.hitRadius = ToHitField(static_cast<float>(394 - owner.timer) * 0.5f + radius);
  }
}

void AdjustHitData(ShotHitInfo& info, const BattleObject& owner, int32_t id, int32_t attack,
                   int32_t s) {
  const bool player = IsPlayerSlot(s);
  // The order matters: the power-up bonus, growth and the low-life bonus come first, then the
  // handicap scales the total. Handicap 0 gives 0.8, so damage 20 becomes 16; handicap 2 gives
  // 1.0.
  if (player && g_PowerUpFrames[s] > 0) ApplyPowerUp(info, id, attack);
  GrowRadius(info, owner, id, attack);
  if (player && g_LowLifeLatch[s] == 1) {
    info.damage = AddToHitField(info.damage, LOW_LIFE_DAMAGE_BONUS[attack - 1]);
  }
  if (player) {
    const float power = 0.8f + 0.1f * static_cast<float>(g_HandicapPower[s]);
    info.damage = ToHitField(static_cast<float>(info.damage) * power);
  }
}

bool StartsOnOwner(int32_t id, int32_t attack) {
  // These shots are put on the owner before the initialiser runs. The initialiser may still move
  // them.
  return (id == 2 && attack >= 7 && attack <= 9) || (id == 8 && attack == 7);
}

int32_t RunInitialiser(BattleObject& owner, BattleObject& shot, int32_t id, int32_t remaining) {
  switch (id) {
    case 0:
      return InitAttackForChar0(owner, shot, remaining);
    case 1:
    case 6:
    case 7:
      return InitAttackForChar1(owner, shot, remaining);
    case 2:
      return InitAttackForChar2(owner, shot, remaining);
    case 3:
      return InitAttackForChar3(owner, shot, remaining);
    case 4:
      return InitAttackForChar4(owner, shot, remaining);
    case 5:
      return InitAttackForChar5(owner, shot, remaining);
    case 8:
      return InitAttackForChar8(owner, shot, remaining);
    case 10:
      return InitAttackForChar10(owner, shot, remaining);
    case OWNER_ID_ARENA_HAZARD:
      return InitAttackForArenaHazard(owner, shot, remaining);
    default:
      // No family places this owner's shots: they stand where it stands.
      shot.x = owner.x;
      shot.y = owner.y;
      shot.speed = 0.0f;
      shot.heading = WrapAngle(owner.heading);
      return remaining;
  }
}

int32_t HazardIndexOf(const BattleObject& owner) {
  for (int32_t i = 0; i < ARENA_HAZARD_CAPACITY; ++i) {
    // The owner is matched by address. An owner that is not a hazard record gives 0.
    if (&owner == &g_ArenaHazards[i]) return i;
  }
  return 0;
}

void AfterInitialiser(BattleObject& shot, const BattleObject& owner, int32_t id, int32_t attack,
                      int32_t index) {
  if (id == 4) {
    // The lunge bonus applies only while the owner moves faster than 15 when the shot is made.
    if (attack == CHARACTER_4_LUNGE_ATTACK && owner.speed > CHARACTER_4_LUNGE_SPEED) {
      g_ShotHitInfo[index].damage =
          AddToHitField(g_ShotHitInfo[index].damage, CHARACTER_4_LUNGE_DAMAGE);
    }
    if (owner.drawClass == FAMILIAR_MARK) shot.hitCooldown = 1;
  }
  // The walker's shot keeps beside the walker that fired it, which may sit
  // in any hazard record.
  if (id == OWNER_ID_ARENA_HAZARD && attack == HAZARD_HELD_ATTACK) {
    // For this attack timer2 holds the index of the hazard that fired it, not a packed point.
    shot.timer2 = HazardIndexOf(owner);
  }
}

void SetVelocityAndTrail(BattleObject& shot, const BattleObject& owner) {
  shot.heading = WrapAngle(shot.heading);
  shot.knockAngle = shot.heading;
  // CosAt and SinAt scale by 256, hence the division. The velocity is speed along the heading.
  shot.vx = CosAt(shot.heading) / 256.0f * shot.speed;
  shot.vy = SinAt(shot.heading) / 256.0f * shot.speed;
  // Straight shots must not drift off their axis.
  if (shot.heading == 0 || shot.heading == 128) shot.vy = 0.0f;
  if (shot.heading == 64 || shot.heading == 192) shot.vx = 0.0f;
  // The trail starts 2.2 frames of velocity behind the owner, not behind the shot.
  shot.trailX[0] = owner.x - TRAIL_LEAD * shot.vx;
  shot.trailY[0] = owner.y - TRAIL_LEAD * shot.vy;
}

}  // namespace

void ResetShotHitData() {
  std::memset(g_ShotHitInfo, 0, sizeof g_ShotHitInfo);
  std::memset(g_ShotHitFlags, 0, sizeof g_ShotHitFlags);
}

void SpawnAttack(BattleObject& owner, int32_t attackNumber, int32_t ownerSlot) {
  // Only attacks 1-10 of the four players' and the hazards' tables exist.
  if (attackNumber < 1 || attackNumber > ATTACKS_PER_CHARACTER || ownerSlot < 0 ||
      ownerSlot >= ATTACK_TABLE_SLOTS) {
    return;
  }
  const int32_t a = attackNumber;
  const int32_t s = ownerSlot;
  const AttackSpec& entry = g_AttackTables[s].attacks[a - 1];
  int32_t remaining = 0;
  // A do-while loop, so every valid release makes at least one shot.
  do {
    const int32_t index = FirstFreeShot();
    // When every record is taken, the rest of the volley is dropped.
    if (index < 0) return;
    BattleObject& shot = g_Shots[index];
    const int32_t id = owner.characterId;
    FillCommonFields(shot, owner, a, s, index);
    CopyHitData(index, entry);
    AdjustHitData(g_ShotHitInfo[index], owner, id, a, s);
    if (StartsOnOwner(id, a)) {
      shot.x = owner.x;
      shot.y = owner.y;
    }
    // The count goes back in, so the initialiser sees 0 only on its first call.
    remaining = RunInitialiser(owner, shot, id, remaining);
    AfterInitialiser(shot, owner, id, a, index);
    SetVelocityAndTrail(shot, owner);
  } while (remaining > 0);
}
