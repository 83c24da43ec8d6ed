// Filled in by the effects work; until then no effect is made.
#include "battle/effects.h"

EffectRecord g_Effects[EFFECT_CAPACITY];
int16_t g_EffectInUse[EFFECT_CAPACITY];

void SpawnEffect(BattleObject&, int32_t) {}
void SpawnFastSparkRing(BattleObject&, BattleObject&) {}
void SpawnSlowSparkRing(BattleObject&, BattleObject&) {}
void SpawnWideSparkRing(BattleObject&, BattleObject&) {}
void SpawnSmallSparkRing(BattleObject&, BattleObject&) {}
void SpawnSingleFlash(BattleObject&, BattleObject&) {}
void SpawnEffectByType(BattleObject&, int32_t, int32_t) {}
void SpawnSpecialHit(BattleObject&, BattleObject&, int32_t) {}
void DispatchShotHit(BattleObject&, BattleObject&, int32_t) {}
void UpdateEffectRecord(EffectRecord&, int32_t) {}
void ApplySpecialHit(EffectRecord&, int32_t) {}
