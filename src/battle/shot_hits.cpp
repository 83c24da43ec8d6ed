#include "battle/shot_hits.h"

#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/hit_reactions.h"
#include "battle/items.h"
#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"

namespace {

constexpr int32_t SPELL_ITEM_THRESHOLDS[] = {200, 520, 860};
constexpr int32_t SPELL_ITEM_HP_BELOW = 260;
constexpr float KNOCKDOWN_METER = 50.0f;
constexpr int32_t KNOCKDOWN_FRAMES = 64;
constexpr int32_t PIERCE_LATE_AGE = 5;
constexpr float WALKER_KNOCK_SPEED = 8.0f;
constexpr int32_t WALKER_KNOCK_DAMAGE = 16;

// The deferred follow-ups of a hit: what the table by owner and attack does
// after the hit itself. The victim is null for a hazard hit.
struct HitTarget {
  BattleObject* victim;
  int32_t slot;
  float damage;  // D as the hit scaled it
};

BattleObject* OwnerPlayer(const BattleObject& shot) {
  return IsPlayerSlot(shot.slot) ? &g_Players[shot.slot] : nullptr;
}

bool IsPair(const BattleObject& shot, int16_t character, int32_t attack) {
  return shot.characterId == character && shot.attackNumber == attack;
}

// Characters 0 and 10 share their first attacks.
bool IsFirstPair(const BattleObject& shot, int32_t attack) {
  return (shot.characterId == 0 || shot.characterId == 10) && shot.attackNumber == attack;
}

// The hits whose follow-up gives the damage back: they take no hit points.
bool GivesDamageBack(const BattleObject& shot) {
  return IsFirstPair(shot, 6) || IsPair(shot, 4, 5) || IsPair(shot, 5, 6);
}

bool EndsAtTarget(uint16_t hitType) {
  return hitType == HIT_TYPE_SINGLE || hitType == HIT_TYPE_BOUNCE;
}

bool IsStreaming(uint16_t hitType) {
  return hitType == HIT_TYPE_STREAM || hitType == HIT_TYPE_BEAM;
}

int32_t KnockDirection(const BattleObject& shot, const BattleObject& target) {
  if (shot.speed == 0.0f) return AngleFromTo(shot.x, shot.y, target.x, target.y);
  return WrapAngle(shot.heading);
}

void AttractItemsToOwner(const BattleObject& shot) {
  // The hazards' shots have no player to draw the items to.
  if (IsPlayerSlot(shot.slot)) AttractItemsToPlayer(shot.slot);
}

void Flash(int32_t timer, int32_t length) {
  g_FlashTimer = timer;
  g_FlashLength = length;
}

void BreakSpellCard(const BattleObject& shot, int32_t victimSlot) {
  CancelPlayerShots(victimSlot);
  AttractItemsToOwner(shot);
  PlaySoundEffect(SE_SPELL_BREAK);
  Flash(8, 16);
}

// The held player of a holding shot is turned about and let go.
void TurnHeldPlayerLoose(const BattleObject& shot) {
  const int32_t held = HeldPlayerSlot(shot);
  if (held < 0) return;
  g_Players[held].knockAngle = WrapAngle(g_Players[held].knockAngle + 128);
  g_AttachedShotFlag[held] = 0;
}

// --- Candidates ------------------------------------------------------------------------

bool CanBeHit(int32_t shotIndex, int32_t slot) {
  const BattleObject& player = g_Players[slot];
  return g_ShotHitFlags[shotIndex][slot] == 0 && player.hitCooldown <= 0 &&
         player.state != STATE_KNOCKDOWN && g_InvulnTimer[slot] <= 0;
}

bool IsOnShotsSide(const BattleObject& shot, int32_t slot) {
  // Team modes other than 1 are fought as free-for-all, as the rounds are.
  if (g_TeamMode == 1) return static_cast<float>(g_Team[slot]) == shot.gauge;
  return static_cast<float>(slot) == shot.gauge;
}

bool AbsorbsShots(const BattleObject& player) {
  return player.state == STATE_BOMB_HIT || (player.state == STATE_BOMB && player.timer < 10);
}

// --- The bomb ---------------------------------------------------------------------------

void AbsorbShot(BattleObject& shot, int32_t shotIndex, BattleObject& victim, int32_t slot) {
  if (victim.state == STATE_BOMB) {
    victim.timer = 20;
    victim.state = STATE_BOMB_HIT;
  }
  victim.gauge += 16.0f;
  EndShot(shot, shotIndex);
  SpawnItems(TruncToInt(shot.x), TruncToInt(shot.y), 3, 1, slot);
  SpawnEffect(shot, EFFECT_BURST);
  SpawnSingleFlash(shot, victim);
  PlaySoundEffect(SE_BLOCK);
  BattleObject* owner = OwnerPlayer(shot);
  if (owner == nullptr) return;
  if (IsPair(shot, 2, 6)) HopBack(*owner);
  if (IsPair(shot, 10, 9)) TurnHeldPlayerLoose(shot);
}

// --- A hit on a player --------------------------------------------------------------------

void ScaleForVictimCharacter(const BattleObject& victim, int32_t slot, float& d, float& k) {
  const bool powerUp = InPowerUp(slot);
  const bool latch = g_LowLifeLatch[slot] != 0;
  if (victim.characterId == 1 && powerUp) {
    d *= 0.7f;
    k *= 0.8f;
  } else if (victim.characterId == 5 && powerUp) {
    d *= 0.9f;
    k *= 0.6f;
  } else if (victim.characterId == 0 && latch && !powerUp) {
    d *= 0.6f;
    k *= 0.7f;
  } else if (victim.characterId == 0 && !latch && powerUp) {
    d *= 1.3f;
  }
}

void CountHitScore(const BattleObject& shot, uint16_t damage, int32_t slot) {
  g_ChargeFrames[slot] = 0;
  if (IsStatSlot(shot.slot)) g_Score[shot.slot] += 100;
  g_Score[slot] += 50;
  g_SpellStock[slot] += static_cast<float>(damage) * 0.083333336f;
  if (IsPlayerSlot(shot.slot)) g_SpellStock[shot.slot] += static_cast<float>(damage) * 0.016666668f;
  PlaySoundEffect(SE_HIT);
}

// Half damage back, and the hit event without a reaction.
void ProtectedHit(BattleObject& shot, const ShotHitInfo& info, BattleObject& victim, int32_t slot,
                  float d) {
  if (info.damage > 1) {
    if (IsStatSlot(shot.slot)) {
      g_DamageDealt[shot.slot] =
          TruncToInt(static_cast<float>(g_DamageDealt[shot.slot]) - d * 0.5f);
    }
    victim.hp = TruncToInt(static_cast<float>(victim.hp) + d * 0.5f);
  }
  if (!IsStreaming(info.hitType) || victim.timer % 2 != 0) {
    DispatchShotHit(shot, victim, info.hitType);
  }
  if (victim.state == STATE_SPELL_CARD && victim.knockdownMeter > KNOCKDOWN_METER) {
    BreakSpellCard(shot, slot);
  }
}

// The hit slide; returns the knock-back speed it gave.
float KnockBack(BattleObject& shot, const ShotHitInfo& info, BattleObject& victim, int32_t slot,
                float k) {
  float speed = k + 4.0f;
  victim.noMoveFlag = 0;
  g_AttackReleaseCount[slot] = 0;
  if (victim.characterId == 1 && InPowerUp(slot)) {
    speed *= 0.25f;
  } else if (victim.characterId == 0 && g_LowLifeLatch[slot] != 0) {
    speed *= 0.5f;
  }
  victim.speed = speed;
  victim.knockAngle = KnockDirection(shot, victim);
  if (IsStreaming(info.hitType)) {
    victim.hitCooldown = 2;
    if (victim.state < STATE_HIT_SLIDE || victim.timer <= 14) {
      DispatchShotHit(shot, victim, info.hitType);
    }
  } else {
    DispatchShotHit(shot, victim, info.hitType);
  }
  if (victim.state == STATE_SPELL_CARD) {
    BreakSpellCard(shot, slot);
    g_PowerUpFrames[slot] = 0;
    if (victim.characterId == 8 && g_SpellVariant[slot] == 1 && victim.timer > 240) {
      g_SlowMotionFrames = 0;
    }
  }
  victim.state = STATE_HIT_SLIDE;
  victim.timer = HIT_SLIDE_FRAMES;
  return speed;
}

void KnockDown(BattleObject& shot, BattleObject& victim, int32_t slot, float speed) {
  g_SpellStock[slot] += 25.0f;
  victim.state = STATE_KNOCKDOWN;
  victim.timer = KNOCKDOWN_FRAMES;
  victim.vz = -3.0f;
  victim.knockdownMeter = 0.0f;
  g_AttackReleaseCount[slot] = 0;
  victim.timer2 = 0;
  SpawnEffect(victim, EFFECT_LANDING);
  const int32_t x = TruncToInt(victim.x);
  const int32_t y = TruncToInt(victim.y);
  SpawnItems(x, y, 8, 1, slot);
  if (QualifiesForSpellItem(slot)) SpawnItems(x, y, 1, ITEM_REQUEST_SPELL_AT_PIXEL, slot);
  CancelPlayerShots(slot);
  if (!InPowerUp(slot)) return;
  g_PowerUpFrames[slot] = 0;
  victim.noMoveFlag = 0;
  g_AttackReleaseCount[slot] = 0;
  CancelPlayerShots(slot);
  AttractItemsToOwner(shot);
  PlaySoundEffect(SE_SPELL_BREAK);
  Flash(8, 16);
  victim.speed = speed + 4.0f;
  if (victim.characterId == 0 && g_LowLifeLatch[slot] != 0) victim.speed *= 0.5f;
  victim.knockAngle = KnockDirection(shot, victim);
}

void KnockOut(const BattleObject& shot, BattleObject& victim, int32_t slot, bool fell) {
  victim.noMoveFlag = 0;
  // A player already at 0 hp (kept up by half-damage protection) falls
  // once: further hits on it score no further knock-outs.
  if (fell && IsStatSlot(shot.slot)) {
    ++g_KnockOuts[shot.slot];
    g_Score[shot.slot] += 5000;
  }
  CancelPlayerShots(slot);
  AttractItemsToOwner(shot);
  victim.vx = 0.0f;
  victim.vy = 0.0f;
  g_PowerUpFrames[slot] = 0;
}

// --- Follow-ups ---------------------------------------------------------------------------

void GiveDamageBack(const HitTarget& target) {
  target.victim->hp = TruncToInt(static_cast<float>(target.victim->hp) + target.damage);
}

// Character 10 holds a player its attack 2 or 4 knocked down.
void HoldKnockedDownVictim(BattleObject& shot, const HitTarget& target) {
  if (target.victim->state != STATE_KNOCKDOWN) return;
  shot.timer2 = target.slot;
  // The hitting shot may have ended in this update's motion already. Made in
  // its record, the holding shot would be ended with it after the hit, and
  // the held player's flag would name a freed record.
  ReleaseKeepingRecord(shot, 9);
  // With the pool full no holding shot was made, and the flag must not name
  // whatever the slot's shot index held before.
  if (IsHoldingShot(target.slot, g_AttachedShotIndex[target.slot])) {
    g_AttachedShotFlag[target.slot] = 1;
  }
}

void FollowUpCharacter5(BattleObject& shot, int32_t shotIndex) {
  const int32_t attack = shot.attackNumber;
  BattleObject* owner = OwnerPlayer(shot);
  if ((attack == 7 || attack == 8) && owner != nullptr) owner->recovery = 64;
  if (attack == 2 || attack == 7 || attack == 8) g_ScreenShake = 10;
  if (attack == 4 || attack == 8) {
    SpawnEffect(shot, EFFECT_SWIRL);
    g_ScreenShake = 20;
  }
  if (owner != nullptr && owner->timer2 == 0) {
    owner->state = owner->state > STATE_KO_BURST ? STATE_GHOST_IDLE : STATE_IDLE;
    g_ChargeFrames[shot.slot] = 0;
  }
  EndShot(shot, shotIndex);
}

void Grab(BattleObject& shot, int32_t shotIndex, const HitTarget& target) {
  GiveDamageBack(target);
  g_FreezeTimer = 240;
  Flash(12, 12);
  if (BattleObject* owner = OwnerPlayer(shot)) {
    owner->vx = 0.0f;
    owner->vy = 0.0f;
    owner->vz = 0.0f;
    owner->z = 0.0f;
    owner->timer = 124;
    owner->noMoveFlag = 1;
  }
  EndShot(shot, shotIndex);
}

// The follow-ups that hits on players and on hazards share. Their releases
// keep the hitting shot's record, as the hold above does: that shot may have
// ended already in this update (in its motion, or at a bomb), and a shot
// released into its record would be ended with it right after the hit.
void SharedFollowUp(BattleObject& shot, int32_t shotIndex, const HitTarget& target) {
  const bool onPlayer = target.victim != nullptr;
  if (IsFirstPair(shot, 2)) {
    g_ScreenShake = 10;
  } else if (IsFirstPair(shot, 4)) {
    g_ScreenShake = 20;
    if (g_ShotHitInfo[shotIndex].damage >= 70) ReleaseKeepingRecord(shot, 7);
  } else if (IsPair(shot, 10, 9)) {
    g_ScreenShake = 30;
    if (onPlayer) {
      TurnHeldPlayerLoose(shot);
    } else if (const int32_t held = HeldPlayerSlot(shot); held >= 0) {
      g_AttachedShotFlag[held] = 0;
    }
    ReleaseKeepingRecord(shot, 7);
  } else if (IsPair(shot, 1, 5) || IsPair(shot, 2, 4)) {
    ReleaseKeepingRecord(shot, 8);
    DispatchShotHit(shot, shot, 14);
    g_ScreenShake = 20;
  } else if (IsPair(shot, 2, 2)) {
    ReleaseKeepingRecord(shot, 7);
  } else if (IsPair(shot, 2, 6)) {
    ReleaseKeepingRecord(shot, 9);
    if (BattleObject* owner = OwnerPlayer(shot)) HopBack(*owner);
  } else if (IsPair(shot, 8, 1)) {
    g_ScreenShake = 8;
    shot.timer2 = 0;
    ReleaseKeepingRecord(shot, 7);
    SpawnEffect(shot, EFFECT_IMPACT);
  } else if (IsPair(shot, 8, 3)) {
    g_ScreenShake = 6;
    SpawnEffect(shot, EFFECT_SMALL_IMPACT);
  } else if (IsPair(shot, 8, 4)) {
    BattleObject* owner = OwnerPlayer(shot);
    if (owner != nullptr && HopIntoCharge(*owner, shot.slot) && onPlayer) g_ScreenShake = 20;
  }
}

void FollowUpAfterPlayerHit(BattleObject& shot, int32_t shotIndex, const HitTarget& target) {
  const int16_t owner = shot.characterId;
  const int32_t attack = shot.attackNumber;
  SharedFollowUp(shot, shotIndex, target);
  if (IsFirstPair(shot, 6) || IsPair(shot, 4, 5)) GiveDamageBack(target);
  if (owner == 10 && (attack == 2 || attack == 4)) HoldKnockedDownVictim(shot, target);
  if ((owner == 3 || owner == 6 || owner == 7) && attack == 5) Flash(1, 3);
  if (owner == 4 && (attack == 2 || attack == 4)) g_ScreenShake = 10;
  if (owner == 4 && attack == 4) {
    if (BattleObject* player = OwnerPlayer(shot)) {
      player->vx *= 0.2f;
      player->vy *= 0.2f;
    }
  }
  if (owner == 4 && attack == 7) g_ScreenShake = 20;
  if (owner == 4 && attack == 8) {
    Flash(1, 3);
    g_ScreenShake = 20;
  }
  if (owner == 5 && (attack == 2 || attack == 4 || attack == 7 || attack == 8)) {
    FollowUpCharacter5(shot, shotIndex);
  }
  if (owner == 5 && attack == 5 && g_ShotHitInfo[shotIndex].knockback == 99) {
    g_ScreenShake = 20;
    g_SlowMotionFrames = 12;
    Flash(-10, -11);
  }
  if (owner == 5 && attack == 6) Grab(shot, shotIndex, target);
  if (owner == 8 && attack == 2) g_ScreenShake = 20;
  if (owner == 8 && attack == 5) Flash(1, 3);
  if (owner == 8 && attack == 9) EndShot(shot, shotIndex);
  if (owner == OWNER_ID_ARENA_HAZARD && attack == 2) {
    target.victim->knockAngle = 192;
    // Only a knocked-down victim passes: a sliding one would walk through walls until hit again.
    if (target.victim->state == STATE_KNOCKDOWN) g_SkipMapCollision[target.slot] = 1;
  }
  if (owner == OWNER_ID_ARENA_HAZARD && attack == 3 && g_ArenaId == 3) {
    g_ScreenShake = 8;
    Flash(12, 12);
  }
}

void HitPlayer(BattleObject& shot, int32_t shotIndex, BattleObject& victim, int32_t slot) {
  const ShotHitInfo info = g_ShotHitInfo[shotIndex];
  float d = info.damage;
  float k = info.knockback;
  CountHitScore(shot, info.damage, slot);
  if (const BattleObject* owner = OwnerPlayer(shot); owner && owner->state > STATE_KO_BURST) {
    d *= 0.3f;
    k *= 0.3f;
  }
  ScaleForVictimCharacter(victim, slot, d, k);
  // In single precision: at power 2 both factors come out exactly 1.
  const float p = static_cast<float>(4 - g_HandicapPower[slot]);
  d = (0.2f * p + 0.6f) * d;
  k = (0.05f * p + 0.9f) * k;
  if (d < 1.0f) d = 1.0f;
  if (k < 1.0f) k = 1.0f;
  const int32_t hpBefore = victim.hp;
  const int32_t dealt = TruncToInt(d);
  if (IsStatSlot(shot.slot)) g_DamageDealt[shot.slot] += dealt;
  victim.hp -= dealt;
  g_SkipMapCollision[slot] = 0;
  victim.knockdownMeter += static_cast<float>(TruncToInt(k));
  victim.z = 0.0f;
  float speed = k;
  if (victim.hitCooldown < 0) {
    ProtectedHit(shot, info, victim, slot, d);
  } else {
    speed = KnockBack(shot, info, victim, slot, k);
  }
  if (victim.knockdownMeter > KNOCKDOWN_METER) KnockDown(shot, victim, slot, speed);
  // A fighter the damage given back keeps standing must not be knocked out first.
  const bool comesBack =
      GivesDamageBack(shot) && TruncToInt(static_cast<float>(victim.hp) + d) >= 1;
  if (victim.hp < 1 && !comesBack) KnockOut(shot, victim, slot, hpBefore >= 1);
  g_ShotHitFlags[shotIndex][slot] = 1;
  if (IsStatSlot(shot.slot)) ++g_ShotsHit[shot.slot];
  FollowUpAfterPlayerHit(shot, shotIndex, HitTarget{&victim, slot, d});
  if (EndsAtTarget(info.hitType)) EndShot(shot, shotIndex);
}

// Returns the slot whose player the shot reached (hit or absorbed), or -1.
int32_t ScanPlayers(BattleObject& shot, int32_t shotIndex) {
  const ShotHitInfo& info = g_ShotHitInfo[shotIndex];
  if (info.hitType == HIT_TYPE_PIERCE_LATE && shot.timer < PIERCE_LATE_AGE) return -1;
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    BattleObject& player = g_Players[i];
    if (!CanBeHit(shotIndex, i)) continue;
    if (!IsWithinRadius(player.x, player.y, shot.x, shot.y, info.hitRadius)) continue;
    if (IsOnShotsSide(shot, i)) continue;
    return i;
  }
  return -1;
}

// --- A hit on a hazard ---------------------------------------------------------------------

void StrikeHazard(const BattleObject& shot, const ShotHitInfo& info, BattleObject& hazard) {
  if (hazard.characterId == 0) {
    hazard.state = 3;
    hazard.timer = 0;
  } else if (hazard.characterId == 2) {
    hazard.hp += info.damage;
    hazard.hitCooldown = 2;
    if (hazard.hp > WALKER_KNOCK_DAMAGE) {
      hazard.state = 2;
      hazard.timer = 0;
      const int32_t angle = KnockDirection(shot, hazard);
      SetVelocityAlong(hazard, angle, WALKER_KNOCK_SPEED);
    }
  }
}

bool ScanHazards(BattleObject& shot, int32_t shotIndex) {
  const ShotHitInfo info = g_ShotHitInfo[shotIndex];
  if (info.hitType == HIT_TYPE_PIERCE_LATE && shot.timer < PIERCE_LATE_AGE) return false;
  if (shot.slot == HAZARD_ATTACK_SLOT) return false;
  for (BattleObject& hazard : g_ArenaHazards) {
    if (hazard.state != 1 || hazard.hitCooldown > 0) continue;
    if (!IsWithinRadius(hazard.x, hazard.y, shot.x, shot.y, info.hitRadius)) continue;
    StrikeHazard(shot, info, hazard);
    PlaySoundEffect(SE_HIT);
    if (!IsFirstPair(shot, 6) && !IsPair(shot, 4, 5)) DispatchShotHit(shot, shot, info.hitType);
    SharedFollowUp(shot, shotIndex, HitTarget{nullptr, -1, 0.0f});
    if (EndsAtTarget(info.hitType)) EndShot(shot, shotIndex);
    return true;
  }
  return false;
}

}  // namespace

bool HitTestShot(BattleObject& shot, int32_t shotIndex) {
  if (shotIndex < 0 || shotIndex >= SHOT_CAPACITY) return false;
  const int32_t slot = ScanPlayers(shot, shotIndex);
  if (slot >= 0) {
    BattleObject& victim = g_Players[slot];
    if (!AbsorbsShots(victim)) {
      HitPlayer(shot, shotIndex, victim, slot);
      return true;
    }
    // The bomb swallows the shot; the ended shot still meets the hazards
    // and the map in this update.
    AbsorbShot(shot, shotIndex, victim, slot);
  }
  return ScanHazards(shot, shotIndex);
}

bool QualifiesForSpellItem(int32_t slot) {
  if (!IsPlayerSlot(slot) || g_Players[slot].hp >= SPELL_ITEM_HP_BELOW) return false;
  const int32_t level = g_SpecialItemLevel[slot];
  constexpr int32_t LEVELS = sizeof SPELL_ITEM_THRESHOLDS / sizeof SPELL_ITEM_THRESHOLDS[0];
  return level >= 0 && level < LEVELS && g_ItemsCollected[slot] > SPELL_ITEM_THRESHOLDS[level];
}

bool HopIntoCharge(BattleObject& owner, int32_t slot) {
  if (IsKnockedOut(owner)) return false;
  owner.state = STATE_CHARGE;
  owner.timer = 0;
  owner.vz = -3.0f;
  owner.z += owner.vz;
  SetVelocityAlong(owner, owner.heading, -4.0f);
  g_ChargeFrames[slot] = 0;
  return true;
}
