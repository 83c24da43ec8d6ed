// Effects: sparks, flashes, rings and the few that act (emitters, marks,
// special hits); their pool, spawners, hit events and per-update step.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

constexpr int EFFECT_CAPACITY = 512;

// The two invisible records that carry a special hit's damage until it lands.
constexpr int32_t EFFECT_KIND_SPECIAL_HIT_TIMED = 9001;
constexpr int32_t EFFECT_KIND_SPECIAL_HIT_DRAIN = 9002;

struct EffectRecord {
  float x, y;
  float z;  // the owner slot as a float, for the kinds that follow a player
  float vx, vy;
  float value;  // special hits: the hit points they take; kind 45: the owner's facing
  int32_t life;
  int32_t kind;
  int32_t angle;  // special hits: the victim's slot
  int32_t slot;   // special hits: the attacker's slot
  uint8_t foreground;
};

extern EffectRecord g_Effects[EFFECT_CAPACITY];
extern int16_t g_EffectInUse[EFFECT_CAPACITY];

// What SpawnEffect makes: each request one kind of effect, at or around the
// object it is given. The numbers are the requests' own.
enum EffectRequest : int32_t {
  EFFECT_LANDING = 0,  // a burst at the feet: landings, jumps, bombs, knockdowns
  EFFECT_BURST = 1,
  EFFECT_SPARK = 2,
  EFFECT_GLOW = 3,
  EFFECT_STAR_TRAIL = 4,      // lavish effects only
  EFFECT_STAR_TRAIL_ALT = 5,  // the second star; lavish effects only
  EFFECT_DOUBLE_FLASH = 6,
  EFFECT_FLARE = 7,
  EFFECT_SKID = 8,          // a spark thrown back from the heading
  EFFECT_SKID_LOW = 9,      // the same, 8 px lower
  EFFECT_CHARGE_GLOW = 10,  // follows its owner
  EFFECT_TWINKLE = 11,
  EFFECT_PUFF = 12,  // larger while the owner's power-up runs
  EFFECT_SMALL_PUFF = 13,
  EFFECT_SWIRL = 14,
  EFFECT_GATHER_SMALL = 15,  // grows on its owner
  EFFECT_GATHER = 16,        // grows on its owner, larger in power-up
  EFFECT_DEEP_CIRCLE = 17,   // beneath every world object
  EFFECT_SHALLOW_CIRCLE = 18,
  EFFECT_POWER_UP_WIND_UP = 19,
  EFFECT_SWIRL_BENEATH = 20,
  EFFECT_DROP_SKID = 21,  // a skid under a falling drop
  EFFECT_MUZZLE_FLASH = 22,
  EFFECT_SMALL_IMPACT = 23,
  EFFECT_IMPACT = 24,
  EFFECT_AFTERIMAGE = 25,
  EFFECT_AFTERIMAGE_REVERSED = 26,
  EFFECT_BEAM = 41,
  EFFECT_FAMILIAR_TRAIL = 42,
  EFFECT_SCREEN_BAND = 43,  // a band across the screen over everything
  EFFECT_SPELL_WIND_UP = 44,
  EFFECT_CROSS = 45,
  EFFECT_STAR_STREAK = 46,  // lavish effects only
  EFFECT_HOMING_PARTICLE = 47,
  EFFECT_VANISH = 48,
  EFFECT_BURST_BEAM = 49,
  EFFECT_FALLING_DROP = 51,    // a mark anywhere in the arena that drops a hazard shot
  EFFECT_FALLING_STRIKE = 52,  // a mark anywhere in the arena that drops a strike
  EFFECT_EMITTER = 53,
};

// One effect for the request at or around the object; any number that is no
// request makes nothing. Every spawner takes the first free record and makes
// nothing when the pool is full.
void SpawnEffect(BattleObject& object, int32_t request);
// Eight sparks, one per 32-step sector, and a centre effect in the ninth free
// record, at the midpoint of a and b.
void SpawnFastSparkRing(BattleObject& a, BattleObject& b);
void SpawnSlowSparkRing(BattleObject& a, BattleObject& b);
void SpawnWideSparkRing(BattleObject& a, BattleObject& b);
void SpawnSmallSparkRing(BattleObject& a, BattleObject& b);
// One flash at the midpoint of a and b (lavish effects only).
void SpawnSingleFlash(BattleObject& a, BattleObject& b);
// One effect of type 0-6 at the object; n picks the 32-step sector of the
// types that spread.
void SpawnEffectByType(BattleObject& object, int32_t type, int32_t n);
// The record that carries the shot's damage, scaled by the victim's power,
// until the special hit lands (n 1: timed, n 2: at once).
void SpawnSpecialHit(BattleObject& shot, BattleObject& victim, int32_t n);
// The effects of one hit event by the shot's owner character; starts the
// special-attack cut-in for the attacks that have one.
void DispatchShotHit(BattleObject& shot, BattleObject& target, int32_t event);
// One battle update of a live effect: homing, firing, moving, ageing, its
// last act when it runs out, and its special hit.
void UpdateEffectRecord(EffectRecord& effect, int32_t index);
// Lands a special hit when its moment has come; other kinds do nothing.
void ApplySpecialHit(EffectRecord& effect, int32_t index);
