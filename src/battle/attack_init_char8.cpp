// Character 8: dashes, steering shots that head for a point, and circling
// shots around the point they started from.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "battle/effects.h"
#include "core/angles.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "platform/kit.h"

namespace {

constexpr float DROP_Y = 6.0f;
constexpr float STEER_DISTANCE = 240.0f;

int32_t Heavy(AttackCall& call) {  // attack 1
  Aim(call, call.heading, 2.0f);
  SetGap(call, 12);
  Push(call, -3.0f);
  call.shot.hp = 1;
  PlaySoundEffect(SE_SHOT_C);
  return 0;
}

int32_t Dash(AttackCall& call) {  // attacks 2, 4
  Aim(call, call.heading, 0.1f);
  SetGap(call, 2);
  Push(call, 15.0f);
  SpawnEffect(call.source, EFFECT_MUZZLE_FLASH);
  PlaySoundEffect(SE_DASH2);
  return 0;
}

// Four shots thrown out behind to both sides, the wide pair first; each
// steers to the point 240 px ahead of where it started.
int32_t Swarm(AttackCall& call, int32_t remaining) {  // attack 3
  const int32_t q = VolleyIndex(remaining, 4) - 1;
  PlaceAhead(call, -16.0f, call.heading);
  const float speed = 2.8f + 0.1f * static_cast<float>(RandomInt(6));
  const int32_t side = 96 + 24 * (q / 2);
  Aim(call, call.heading + (q % 2 == 1 ? -side : side) + RandomInt(8) - 2, speed);
  SetGap(call, 8);
  if (IsFirstShot(remaining)) Push(call, -4.0f);
  const float aheadX = STEER_DISTANCE * CosAt(call.heading) / 256.0f;
  const float aheadY = STEER_DISTANCE * SinAt(call.heading) / 256.0f;
  call.shot.timer2 =
      PackTargetPoint(TruncToInt(call.shot.x + aheadX + static_cast<float>(TARGET_POINT_X_OFFSET)),
                      TruncToInt(call.shot.y + aheadY + static_cast<float>(TARGET_POINT_Y_OFFSET)));
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT_C);
  return q;
}

// One shot in each of the four directions, 50 px out.
int32_t Cross(AttackCall& call, int32_t remaining) {  // attack 5
  const int32_t r = VolleyIndex(remaining, 4);
  const int32_t heading = WrapAngle(call.heading + 64 * (r - 1));
  PlaceAhead(call, 50.0f, heading);
  Aim(call, heading, 30.0f);
  SetGap(call, 4);
  PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

// Two shots to both sides that circle the point they start from.
int32_t Circlers(AttackCall& call, int32_t remaining) {  // attack 7
  const int32_t r = VolleyIndex(remaining, 2);
  PlaceAtSource(call);
  Aim(call, call.heading + (r == 2 ? 192 : 64), 0.0f);
  call.shot.timer2 = PackTargetPoint(TruncToInt(call.shot.x) + TARGET_POINT_X_OFFSET,
                                     TruncToInt(call.shot.y) + TARGET_POINT_Y_OFFSET);
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

int32_t Ring(AttackCall& call, int32_t remaining) {  // attack 10
  const int32_t r = VolleyIndex(remaining, 16);
  PlaceAtSource(call);
  Aim(call, call.heading + 16 * r, 1.0f);
  SetGap(call, 1);
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT);
  return r - 1;
}

int32_t OnSource(AttackCall& call, float speed) {  // attacks 6, 9
  PlaceAtSource(call);
  Aim(call, call.heading, speed);
  return 0;
}

int32_t Char8Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Heavy(call);
    case 2:
    case 4:
      return Dash(call);
    case 3:
      return Swarm(call, remaining);
    case 5:
      return Cross(call, remaining);
    case 6:
      return OnSource(call, 28.0f);
    case 7:
      return Circlers(call, remaining);
    case 9:
      return OnSource(call, 3.0f);
    case 10:
      return Ring(call, remaining);
  }
  // Attack 8 (the charge dash) is carried beside the player by the shot
  // update along its own heading; it starts facing the player's way, still,
  // whatever its record held before.
  StandStill(call);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar8(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  return Char8Attack(call, remaining);
}
