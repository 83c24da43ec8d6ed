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

// One effect for request 0-26, 41-49 or 51-53 at or around the object; any
// other number makes nothing. Every spawner takes the first free record and
// makes nothing when the pool is full.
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
