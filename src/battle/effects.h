// Effects: sparks, flashes, rings and the few that act (emitters, marks,
// special hits); their pool, spawners, hit events and per-update step.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

constexpr int EFFECT_CAPACITY = 512;

struct EffectRecord {
  float x, y;
  float z;  // the owner slot as a float, for the kinds that follow a player
  float vx, vy;
  float value;
  int32_t life;
  int32_t kind;
  int32_t angle;
  int32_t slot;
  uint8_t foreground;
};

extern EffectRecord g_Effects[EFFECT_CAPACITY];
extern int16_t g_EffectInUse[EFFECT_CAPACITY];

void SpawnEffect(BattleObject& object, int32_t request);
void SpawnFastSparkRing(BattleObject& a, BattleObject& b);
void SpawnSlowSparkRing(BattleObject& a, BattleObject& b);
void SpawnWideSparkRing(BattleObject& a, BattleObject& b);
void SpawnSmallSparkRing(BattleObject& a, BattleObject& b);
void SpawnSingleFlash(BattleObject& a, BattleObject& b);
void SpawnEffectByType(BattleObject& object, int32_t type, int32_t n);
void SpawnSpecialHit(BattleObject& shot, BattleObject& victim, int32_t n);
void DispatchShotHit(BattleObject& shot, BattleObject& target, int32_t event);
void UpdateEffectRecord(EffectRecord& effect, int32_t index);
void ApplySpecialHit(EffectRecord& effect, int32_t index);
