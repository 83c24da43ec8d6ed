// One battle update of an effect, and the landing of the special hits.
#include "battle/attack_spawner.h"
#include "battle/effects.h"
#include "battle/player_movement.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"

namespace {

constexpr int32_t HOMING_KIND = 45;
constexpr int32_t EMITTER_KIND = 48;
constexpr int32_t HAZARD_MARK_KIND = 36;
constexpr int32_t CHARACTER_3_MARK_KIND = 46;
constexpr int32_t EMITTER_FIRST_LIFE = 240;
constexpr int32_t EMITTER_LAST_LIFE = 20;
constexpr int32_t EMITTER_ATTACK = 6;
constexpr int32_t SPECIAL_HIT_MOMENT = 142;

float DirX(int32_t angle) {
  return CosAt(angle) / 256.0f;
}

float DirY(int32_t angle) {
  return SinAt(angle) / 256.0f;
}

// Pulled toward a point 32 px ahead of where its owner faced at the spawn.
void Home(EffectRecord& e) {
  if (!IsPlayerSlot(e.slot)) return;
  const BattleObject& p = g_Players[e.slot];
  const int32_t facing = TruncToInt(e.value);
  const float tx = p.x + 32.0f * DirX(facing);
  const float ty = p.y + 32.0f * DirY(facing) + 12.0f;
  const int32_t a =
      GetAngleBetween(TruncToInt(e.x), TruncToInt(e.y), TruncToInt(tx), TruncToInt(ty));
  const int32_t travel = WrapAngle(257 - a);
  BlendVelocity(e.vx, e.vy, DirX(travel) * 7.5f, DirY(travel) * 7.5f, 8, 1);
}

BattleObject StandIn(int16_t characterId, float x, float y, int32_t heading) {
  BattleObject object{};
  object.characterId = characterId;
  object.x = x;
  object.y = y;
  object.heading = heading;
  return object;
}

// Character 8's emitter lives only while its owner's spell card runs, and
// fires every third update of the middle of its life. False when it freed
// itself and what its shot made has taken the record since: the rest of the
// update is then no longer the emitter's.
bool Emit(EffectRecord& e, int32_t index) {
  const bool freed = !IsPlayerSlot(e.slot) || g_Players[e.slot].state != STATE_SPELL_CARD;
  if (freed) g_EffectInUse[index] = 0;
  if (e.life > EMITTER_LAST_LIFE && e.life <= EMITTER_FIRST_LIFE && e.life % 3 == 0) {
    BattleObject source = StandIn(8, e.x, e.y, e.angle);
    SpawnAttack(source, EMITTER_ATTACK, e.slot);
  }
  return !freed || g_EffectInUse[index] == 0;
}

void RunOut(EffectRecord& e, int32_t index) {
  if (e.kind == HAZARD_MARK_KIND) {
    BattleObject source = StandIn(OWNER_ID_ARENA_HAZARD, e.x, e.y, 0);
    SpawnAttack(source, 1, HAZARD_ATTACK_SLOT);
    g_ScreenShake = 20;
    PlaySoundEffect(SE_TESH);
  } else if (e.kind == CHARACTER_3_MARK_KIND) {
    BattleObject source = StandIn(3, e.x, e.y, 0);
    SpawnAttack(source, 6, e.slot);
  }
  g_EffectInUse[index] = 0;
}

bool NamesPlayers(const EffectRecord& e) {
  return IsPlayerSlot(e.angle) && IsPlayerSlot(e.slot);
}

void LandTimedHit(EffectRecord& e, int32_t index) {
  const int32_t v = e.angle;
  const int32_t k = e.slot;
  const int32_t d = TruncToInt(e.value);
  BattleObject burst{};
  burst.x = e.x;
  burst.y = e.y;
  burst.characterId = g_Players[k].characterId;
  SpawnWideSparkRing(burst, burst);
  SpawnWideSparkRing(burst, burst);
  DispatchShotHit(burst, burst, 14);
  g_EffectInUse[index] = 0;
  g_SlowMotionFrames = 16;
  g_HitStun[v] = 0;
  g_FlashTimer = 8;
  g_FlashLength = 12;
  g_ScreenShake = 20;
  PlaySoundEffect(SE_HIT);
  g_Players[v].hp -= d;
}

void LandDrain(EffectRecord& e, int32_t index) {
  BattleObject& victim = g_Players[e.angle];
  BattleObject& attacker = g_Players[e.slot];
  const int32_t d = TruncToInt(e.value);
  g_EffectInUse[index] = 0;
  victim.speed = 0.0f;
  victim.z = 8.0f;
  g_FlashTimer = 8;
  g_FlashLength = 12;
  g_ScreenShake = 20;
  victim.timer = 128;
  victim.hp -= d;
  attacker.hp += d / 2;
  if (attacker.hp > START_HP) attacker.hp = START_HP;
}

}  // namespace

void UpdateEffectRecord(EffectRecord& effect, int32_t index) {
  if (effect.kind == HOMING_KIND) Home(effect);
  if (effect.kind == EMITTER_KIND && !Emit(effect, index)) return;
  effect.x += effect.vx;
  effect.y += effect.vy;
  effect.life -= 1;
  if (effect.life == 0) RunOut(effect, index);
  ApplySpecialHit(effect, index);
}

void ApplySpecialHit(EffectRecord& effect, int32_t index) {
  // A special hit that names no player waits out its life and lands nowhere.
  if (!NamesPlayers(effect)) return;
  if (effect.kind == EFFECT_KIND_SPECIAL_HIT_TIMED) {
    if (g_Players[effect.slot].timer == SPECIAL_HIT_MOMENT) LandTimedHit(effect, index);
  } else if (effect.kind == EFFECT_KIND_SPECIAL_HIT_DRAIN) {
    if (g_FreezeTimer == 0) LandDrain(effect, index);
  }
}
