// Character 5: a scattering gun, a held charge that fires its follow-ups in
// the player's direction, and a growing field.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "core/resources.h"
#include "platform/kit.h"

namespace {

constexpr float DROP_Y = 6.0f;
constexpr int32_t CHARGE_CAP = 108;

// The heading of the player of the source's slot: the follow-ups fired by a
// held charge go where the player faces, not where the charge shot does.
int32_t PlayerHeading(const AttackCall& call) {
  return IsPlayerSlot(call.from.slot) ? g_Players[call.from.slot].heading : call.heading;
}

// Outside power-up it starts off to one side and kicks the player back.
int32_t Scatter(AttackCall& call) {  // attack 1
  if (InPowerUp(call.slot)) {
    Aim(call, call.heading - 12 + RandomInt(24), 6.5f);
  } else {
    Aim(call, call.heading - 8 + RandomInt(16), 6.5f);
    const bool facingLeft = call.heading >= 64 && call.heading <= 192;
    PlaceAhead(call, 16.0f, call.heading + (facingLeft ? -16 : 16));
    Push(call, -1.0f);
  }
  SetGap(call, 2);
  call.shot.hp = 1;
  PlaySoundEffect(SE_SHOT_C);
  return -1;
}

int32_t FollowUp(AttackCall& call, float speed) {  // attacks 2, 4
  PlaceAtSource(call);
  Aim(call, PlayerHeading(call), speed);
  SetGap(call, 8);
  PlaySoundEffect(SE_SYUN1);
  return 0;
}

int32_t Shower(AttackCall& call, int32_t remaining) {  // attack 3
  const int32_t r = VolleyIndex(remaining, 12);
  const float speed = 3.5f + 0.05f * static_cast<float>(RandomInt(24));
  const int32_t heading = call.heading - 8 + RandomInt(16);
  call.shot.x += static_cast<float>(RandomInt(16) - 8);
  call.shot.y += static_cast<float>(RandomInt(16) - 8);
  Aim(call, heading, speed);
  SetGap(call, 2);
  Push(call, -8.0f);
  call.shot.hp = 1;
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT_C);
  return r - 1;
}

int32_t Char5Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Scatter(call);
    case 2:
      return FollowUp(call, 8.0f);
    case 3:
      return Shower(call, remaining);
    case 4:
      return FollowUp(call, 10.0f);
    case 7:
      return StillOnSource(call);
  }
  return FieldAndStillShots(call, remaining);
}

}  // namespace

int32_t InitAttackForChar5(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  CapChargeFrames(call.slot, CHARGE_CAP);
  return Char5Attack(call, remaining);
}
