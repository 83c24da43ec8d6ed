// The hit events of every owner character: which rings, bursts and special
// hits a hit makes, and the special-attack cut-in.
#include "battle/attack_spawner.h"
#include "battle/battle_driver.h"
#include "battle/effects.h"
#include "core/loop_state.h"

namespace {

enum class HitAction : uint8_t {
  NONE,
  FAST,       // Fast (shot, target)
  FAST_TT,    // Fast (target, target)
  FAST_CUT,   // Fast (shot, target), then the cut-in check
  FAST_FL,    // Fast (shot, target), then Flash (shot, target)
  FAST_FL56,  // as FAST_FL, the flash for attacks 5 and 6 only
  SLOW,       // Slow (shot, target)
  WIDE,       // Wide (shot, target)
  SMALL,      // Small (shot, target)
  T0,         // one effect of type 0
  T2,         // one of type 2
  T3,         // one of type 3
  T1X16,      // 16 of type 1, one per sector
  T4X32,      // 32 of type 4
  T5X48,      // 48 of type 5
  T6X48,      // 48 of type 6
  SPECIAL,    // a timed special hit
  BY_ATTACK,  // character 5's event 6, by attack number
};

constexpr int32_t EVENT_COLUMNS = 11;  // events 0-6, then 13-16

struct OwnerHits {
  int16_t owner;
  HitAction events[EVENT_COLUMNS];
};

// Owners not listed (6, 7, 9 and any other) make nothing.
using enum HitAction;
// clang-format off
constexpr OwnerHits HIT_ACTIONS[] = {
    //    0          1     2        3         4      5        6          13     14     15    16
    {0,  {FAST_CUT,  NONE, FAST,    NONE,     NONE,  NONE,    SPECIAL,   T0,    T4X32, WIDE, NONE}},
    {1,  {FAST_FL56, NONE, FAST,    NONE,     FAST,  NONE,    FAST_FL56, NONE,  T1X16, NONE, NONE}},
    {2,  {FAST,      NONE, FAST,    SMALL,    SMALL, NONE,    NONE,      T0,    T1X16, T2,   T3}},
    {3,  {FAST,      FAST, NONE,    NONE,     SLOW,  FAST,    NONE,      T0,    NONE,  NONE, NONE}},
    {4,  {FAST,      NONE, NONE,    NONE,     NONE,  SLOW,    SPECIAL,   T0,    T4X32, WIDE, NONE}},
    {5,  {FAST_TT,   NONE, NONE,    NONE,     NONE,  NONE,    BY_ATTACK, T0,    NONE,  NONE, NONE}},
    {8,  {FAST_TT,   NONE, NONE,    NONE,     SMALL, FAST_TT, FAST_TT,   T5X48, T6X48, NONE, NONE}},
    {10, {FAST_CUT,  NONE, FAST,    FAST_CUT, SMALL, NONE,    SPECIAL,   T0,    NONE,  WIDE, T3}},
    {OWNER_ID_ARENA_HAZARD,
         {FAST,      NONE, FAST_FL, T0,       FAST,  NONE,    FAST,      NONE,  NONE,  NONE, NONE}},
};
// clang-format on

constexpr int32_t SPECIAL_HIT_STUN = 100;
constexpr int32_t CUT_IN_ATTACK = 6;
constexpr int32_t CUT_IN_SHOT = 7;

int32_t EventColumn(int32_t event) {
  if (event >= 0 && event <= 6) return event;
  if (event >= 13 && event <= 16) return event - 6;
  return -1;
}

HitAction ActionFor(int16_t owner, int32_t event) {
  const int32_t column = EventColumn(event);
  if (column < 0) return HitAction::NONE;
  for (const OwnerHits& row : HIT_ACTIONS) {
    if (row.owner == owner) return row.events[column];
  }
  return HitAction::NONE;
}

void Bursts(BattleObject& shot, int32_t type, int32_t count) {
  for (int32_t i = 0; i < count; ++i) SpawnEffectByType(shot, type, i);
}

void Special(BattleObject& shot, BattleObject& target, int32_t n) {
  SpawnSpecialHit(shot, target, n);
  if (IsPlayerSlot(target.slot)) g_HitStun[target.slot] = SPECIAL_HIT_STUN;
}

// The special-attack cut-in: a freeze that the cut-in runs in, its flash and
// the shot it fires. It starts whether or not the pool has room for its
// sparks.
void StartCutIn(BattleObject& shot, BattleObject& target) {
  if (shot.attackNumber != CUT_IN_ATTACK) return;
  g_FreezeTimer = CUT_IN_FRAMES;
  g_CutInTimer = CUT_IN_FRAMES;
  g_CutInAttacker = shot.slot;
  g_CutInVictim = target.slot;
  g_FlashTimer = 6;
  g_FlashLength = 6;
  SpawnAttack(shot, CUT_IN_SHOT, shot.slot);
  g_ScreenShake = 20;
  for (int32_t i = 0; i < 3; ++i) SpawnEffect(shot, EFFECT_SPARK);
}

void Character5ByAttack(BattleObject& shot, BattleObject& target) {
  switch (shot.attackNumber) {
    case 4:
    case 8:
      SpawnEffect(shot, EFFECT_SMALL_PUFF);
      SpawnFastSparkRing(shot, target);
      break;
    case 5:
      SpawnFastSparkRing(shot, target);
      SpawnFastSparkRing(shot, target);
      break;
    case 6:
      SpawnSpecialHit(shot, target, 2);
      SpawnFastSparkRing(shot, target);
      break;
    default:
      SpawnEffect(shot, EFFECT_PUFF);
      SpawnFastSparkRing(shot, target);
      break;
  }
}

}  // namespace

void DispatchShotHit(BattleObject& shot, BattleObject& target, int32_t event) {
  switch (ActionFor(shot.characterId, event)) {
    case HitAction::NONE:
      break;
    case HitAction::FAST:
      SpawnFastSparkRing(shot, target);
      break;
    case HitAction::FAST_TT:
      SpawnFastSparkRing(target, target);
      break;
    case HitAction::FAST_CUT:
      SpawnFastSparkRing(shot, target);
      StartCutIn(shot, target);
      break;
    case HitAction::FAST_FL:
      SpawnFastSparkRing(shot, target);
      SpawnSingleFlash(shot, target);
      break;
    case HitAction::FAST_FL56:
      SpawnFastSparkRing(shot, target);
      if (shot.attackNumber == 5 || shot.attackNumber == 6) SpawnSingleFlash(shot, target);
      break;
    case HitAction::SLOW:
      SpawnSlowSparkRing(shot, target);
      break;
    case HitAction::WIDE:
      SpawnWideSparkRing(shot, target);
      break;
    case HitAction::SMALL:
      SpawnSmallSparkRing(shot, target);
      break;
    case HitAction::T0:
      SpawnEffectByType(shot, 0, 0);
      break;
    case HitAction::T2:
      SpawnEffectByType(shot, 2, 0);
      break;
    case HitAction::T3:
      SpawnEffectByType(shot, 3, 0);
      break;
    case HitAction::T1X16:
      Bursts(shot, 1, 16);
      break;
    case HitAction::T4X32:
      Bursts(shot, 4, 32);
      break;
    case HitAction::T5X48:
      Bursts(shot, 5, 48);
      break;
    case HitAction::T6X48:
      Bursts(shot, 6, 48);
      break;
    case HitAction::SPECIAL:
      Special(shot, target, 1);
      break;
    case HitAction::BY_ATTACK:
      Character5ByAttack(shot, target);
      break;
  }
}
