// Character 2: fast streams, a slow heavy shot and a ring.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "battle/effects.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

constexpr float DROP_Y = 6.0f;

// Attacks 1 and 3 use a gap of 1; on scene-clock frames that are multiples of 5 the shot also
// dispatches a hit with itself as both arguments and value 15.
int32_t Stream(AttackCall& call, float speed) {  // attacks 1, 3
  Aim(call, call.heading, speed);
  SetGap(call, 1);
  if (g_SceneClock % 5 == 0) DispatchShotHit(call.shot, call.shot, 15);
  PlaySoundEffect(SE_SHOT);
  return 0;
}

// Attacks 2 and 4 differ only in their arguments: speed 2.0, gap 8, push -5 with SE_SHOT against
// 1.5, 1, -8 with SE_SHOT_B.
int32_t Heavy(AttackCall& call, float speed, int32_t gap, float push, int32_t sound) {
  Aim(call, call.heading, speed);
  SetGap(call, gap);
  Push(call, push);
  PlaySoundEffect(sound);
  return 0;
}

int32_t Spread(AttackCall& call, int32_t remaining) {  // attack 5
  const int32_t r = VolleyIndex(remaining, 3);
  // By the formula -8 + 4r, r = 1 aims 4 steps below the heading, r = 2 on it and r = 3 4 steps
  // above; no sound plays.
  Aim(call, call.heading - 8 + 4 * r, 24.0f);
  SetGap(call, 2);
  return r - 1;
}

int32_t Lunge(AttackCall& call) {  // attack 6
  Aim(call, call.heading, 10.0f);
  PlaySoundEffect(SE_SHOT_B);
  return 0;
}

int32_t OnSource(AttackCall& call) {  // attacks 7, 8
  PlaceAtSource(call);
  Aim(call, call.heading, 0.0f);
  PlaySoundEffect(SE_SHOT);
  return 0;
}

// A full ring: the heading first, then 16 steps less each shot.
int32_t Ring(AttackCall& call, int32_t remaining) {  // attack 9
  const int32_t r = VolleyIndex(remaining, 16);
  PlaceAtSource(call);
  // 16 x (r + 16) is 16r + 256. For example, r = 16 gives heading + 512 and r = 15 gives heading +
  // 496, 16 steps apart.
  Aim(call, call.heading + 16 * (r + 16), 6.0f);
  SetGap(call, 2);
  // The shake, slow motion, flash and double-flash effect happen once per ring, while SE_SHOT
  // below plays for every shot.
  if (IsFirstShot(remaining)) {
    g_ScreenShake = 20;
    g_SlowMotionFrames = 12;
    g_FlashTimer = 8;
    g_FlashLength = 8;
    SpawnEffect(call.source, EFFECT_DOUBLE_FLASH);
    PlaySoundEffect(SE_HIT_B);
  }
  PlaySoundEffect(SE_SHOT);
  return r - 1;
}

int32_t Char2Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Stream(call, 24.0f);
    case 2:
      return Heavy(call, 2.0f, 8, -5.0f, SE_SHOT);
    case 3:
      // Attack 3 pushes before Stream aims, then fires at 28 against attack 1's 24.
      Push(call, -1.0f);
      return Stream(call, 28.0f);
    case 4:
      return Heavy(call, 1.5f, 1, -8.0f, SE_SHOT_B);
    case 5:
      return Spread(call, remaining);
    case 6:
      return Lunge(call);
    case 7:
    case 8:
      return OnSource(call);
    case 9:
      return Ring(call, remaining);
  }
  StandStill(call);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar2(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  // No ScaleGapInPowerUp step follows here, so the gap each attack sets stands.
  return Char2Attack(call, remaining);
}
