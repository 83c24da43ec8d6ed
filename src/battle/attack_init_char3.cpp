// Character 3: bouncing shots, spreads that widen in power-up, and a drop
// from above the screen.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "core/angles.h"
#include "core/resources.h"
#include "platform/kit.h"

namespace {

constexpr float DROP_Y = 6.0f;

// Heading offsets of the spreads, by volley index r (entry r - 1).
constexpr int32_t PAIR_OFFSETS[] = {12, -12};
constexpr int32_t PAIR_OFFSETS_POWER_UP[] = {-12, 12, -36, 36};
constexpr int32_t BOUNCER_OFFSETS[] = {6, -6};
constexpr int32_t BOUNCER_OFFSETS_POWER_UP[] = {-6, 9, -12, 15};

// Successive releases sweep across by 3 steps; in power-up two shots.
int32_t Sweep(AttackCall& call, int32_t remaining) {  // attack 1
  const int32_t r = InPowerUp(call.slot) ? VolleyIndex(remaining, 2) : 0;
  Aim(call, call.heading - 4 + 3 * ReleaseCount(call.slot) - 2 * r, 6.5f);
  SetGap(call, 2);
  call.shot.hp = 1;
  PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

int32_t Pair(AttackCall& call, int32_t remaining) {  // attack 2
  const bool powerUp = InPowerUp(call.slot);
  const int32_t r = VolleyIndex(remaining, powerUp ? 4 : 2);
  const int32_t offset = powerUp ? PAIR_OFFSETS_POWER_UP[r - 1] : PAIR_OFFSETS[r - 1];
  Aim(call, call.heading + offset, 4.5f);
  SetGap(call, 8);
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

// Each shot starts 24 px out to its own side of the base point.
int32_t Bouncers(AttackCall& call, int32_t remaining) {  // attack 3
  const bool powerUp = InPowerUp(call.slot);
  const int32_t r = VolleyIndex(remaining, powerUp ? 4 : 2);
  const int32_t offset = powerUp ? BOUNCER_OFFSETS_POWER_UP[r - 1] : BOUNCER_OFFSETS[r - 1];
  Aim(call, call.heading + offset, 7.5f);
  const int32_t side = call.shot.heading + (offset < 0 ? 96 : 160);
  call.shot.x += 24.0f * CosAt(side) / 256.0f;
  call.shot.y += 24.0f * SinAt(side) / 256.0f;
  SetGap(call, 3);
  call.shot.hp = 3;
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

// Pairs of side shots, the outer pair first; the side angle is
// 42 + 16 x (q / 2), to the right for odd q.
int32_t Wings(AttackCall& call, int32_t remaining) {  // attack 4
  const bool powerUp = InPowerUp(call.slot);
  const int32_t q = VolleyIndex(remaining, powerUp ? 8 : 4) - 1;
  const int32_t side = 42 + 16 * (q / 2);
  Aim(call, call.heading + (q % 2 == 1 ? -side : side), 4.5f);
  SetGap(call, 9);
  if (IsFirstShot(remaining)) {
    const float brake = powerUp ? 0.5f : 0.4f;
    call.source.vx *= brake;
    call.source.vy *= brake;
    PlaySoundEffect(SE_SHOT_C);
  }
  return q;
}

// Two opposite shots that turn with the attack's timer.
int32_t Twins(AttackCall& call, int32_t remaining) {  // attack 5
  const int32_t r = VolleyIndex(remaining, 2);
  Aim(call, call.heading + (r == 2 ? 128 : 0) + 2 * call.from.timer, 4.5f);
  SetGap(call, 4);
  PlaySoundEffect(SE_SHOT_N);
  return r - 1;
}

// Falls from above the screen in one of eight directions.
int32_t Drop(AttackCall& call) {  // attack 6
  Aim(call, RandomInt(7) * 32, 0.0f);
  SetGap(call, 1);
  call.shot.z = -512.0f;
  call.shot.vz = 12.0f;
  call.shot.hp = RandomInt(7);
  return 0;
}

int32_t Char3Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Sweep(call, remaining);
    case 2:
      return Pair(call, remaining);
    case 3:
      return Bouncers(call, remaining);
    case 4:
      return Wings(call, remaining);
    case 5:
      return Twins(call, remaining);
    case 6:
      return Drop(call);
  }
  StandStill(call);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar3(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  return Char3Attack(call, remaining);
}
