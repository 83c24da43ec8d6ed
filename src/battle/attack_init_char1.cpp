// Characters 1, 6 and 7 share these attacks; their motion, drawing and
// attack tables are their own.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "core/loop_state.h"
#include "core/resources.h"

namespace {

constexpr float DROP_Y = 6.0f;

// Shared by attacks 1-3: aims along the heading, sets the gap and plays the given sound, and
// returns 0 as the remaining count.
int32_t Straight(AttackCall& call, float speed, int32_t gap, int32_t sound) {
  Aim(call, call.heading, speed);
  SetGap(call, gap);
  PlaySoundEffect(sound);
  return 0;
}

int32_t Recoil(AttackCall& call) {  // attack 3
  Straight(call, 12.0f, 5, SE_SHOT);
  // The negative push comes after the shot is aimed; Straight's return is dropped, as this attack
  // always yields 0.
  Push(call, -1.5f);
  return 0;
}

int32_t Pair(AttackCall& call, int32_t remaining) {  // attack 4
  const int32_t r = VolleyIndex(remaining, 2);
  // Shot r = 2 goes 36 steps below the heading, the other shot 36 above; r - 1 is handed back as
  // the remaining count.
  Aim(call, call.heading + (r == 2 ? -36 : 36), 4.5f);
  SetGap(call, 8);
  Push(call, -5.0f);
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT);
  return r - 1;
}

// Turns with the attack's timer; timer2 picks one of the three cells of its
// picture.
int32_t Spinner(AttackCall& call) {  // attack 5
  Aim(call, call.heading + 160 + 4 * call.from.timer, 4.5f);
  SetGap(call, 8);
  call.shot.timer2 = ClockPhase(g_SceneClock, 24) / 8;
  PlaySoundEffect(SE_SHOT_B);
  return 0;
}

// Attacks 6 and 8 play SE_HIT_B here; attack 7 is placed silently.
int32_t OnSource(AttackCall& call, bool sound) {  // attacks 6, 7, 8
  PlaceAtSource(call);
  Aim(call, call.heading, 0.0f);
  if (sound) PlaySoundEffect(SE_HIT_B);
  return 0;
}

int32_t Char1Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Straight(call, 7.5f, 6, SE_NIDLE);
    case 2:
      return Straight(call, 5.0f, 10, SE_SHOT);
    case 3:
      return Recoil(call);
    case 4:
      return Pair(call, remaining);
    case 5:
      return Spinner(call);
    case 6:
      return OnSource(call, true);
    case 7:
      return OnSource(call, false);
    case 8:
      return OnSource(call, true);
  }
  // An unknown attack number stops the shot and hands back the remaining count unchanged.
  StandStill(call);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar1(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  remaining = Char1Attack(call, remaining);
  // Runs after the attack routine, so it scales the gap that routine set.
  ScaleGapInPowerUp(call);
  return remaining;
}
