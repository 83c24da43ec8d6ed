// Character 4: close blows held by the shot update, and shots from its
// familiar.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "core/angles.h"
#include "core/resources.h"

namespace {

constexpr float DROP_Y = 6.0f;
constexpr float FAMILIAR_DROP_Y = 6.0f;

// The familiar of the source's slot. A source without a player slot has no
// familiar; its shots start on the source instead.
const BattleObject& FamiliarOf(const AttackCall& call) {
  return IsPlayerSlot(call.from.slot) ? g_Familiars[call.from.slot] : call.from;
}

void PlaceAtFamiliar(AttackCall& call, const BattleObject& familiar) {
  call.shot.x = familiar.x;
  call.shot.y = familiar.y + FAMILIAR_DROP_Y;
}

int32_t Needle(AttackCall& call) {  // attack 1
  PlaceAtFamiliar(call, FamiliarOf(call));
  Aim(call, call.heading + 4 - 2 * ReleaseCount(call.slot), 1.0f);
  SetGap(call, 3);
  PlaySoundEffect(SE_SHOT_C);
  return 0;
}

int32_t Swing(AttackCall& call) {  // attack 2
  const bool facingLeft = call.heading >= 64 && call.heading <= 192;
  Aim(call, call.heading + (facingLeft ? 32 : -32), 0.0f);
  SetGap(call, 8);
  Push(call, 6.0f);
  PlaySoundEffect(SE_SYUN4);
  return 0;
}

// Fired while the familiar is launched: its heading turns with its timer.
int32_t FamiliarVolley(AttackCall& call) {  // attack 3
  const BattleObject& familiar = FamiliarOf(call);
  PlaceAtFamiliar(call, familiar);
  const int64_t turn = 32 * (88 - static_cast<int64_t>(familiar.timer)) +
                       4 * ((80 - static_cast<int64_t>(familiar.timer)) / 8);
  Aim(call, static_cast<int32_t>((familiar.heading + turn) & 255), 0.5f);
  SetGap(call, 3);
  PlaySoundEffect(SE_SHOT_C);
  return 0;
}

int32_t Thrust(AttackCall& call) {  // attack 4
  PlaceAhead(call, 42.0f, call.heading);
  Aim(call, call.heading, 0.0f);
  SetGap(call, 8);
  Push(call, 24.0f);
  PlaySoundEffect(SE_SYUN3);
  return 0;
}

int32_t Blow(AttackCall& call, int32_t gap, int32_t sound) {  // attacks 5, 6
  Aim(call, call.heading, 0.0f);
  SetGap(call, gap);
  PlaySoundEffect(sound);
  return 0;
}

// Turns the source 48 steps and strikes along its new heading.
int32_t TurnStrike(AttackCall& call) {  // attack 7
  const int32_t turned = WrapAngle(call.heading - 48);
  call.source.heading = turned;
  PlaceAhead(call, 36.0f, turned);
  Aim(call, turned, 0.0f);
  PlaySoundEffect(SE_SYUN4);
  return 0;
}

int32_t Dart(AttackCall& call) {  // attack 8
  Aim(call, call.heading, 14.0f);
  SetGap(call, 12);
  PlaySoundEffect(SE_SYUN4);
  return 0;
}

int32_t Char4Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return Needle(call);
    case 2:
      return Swing(call);
    case 3:
      return FamiliarVolley(call);
    case 4:
      return Thrust(call);
    case 5:
      return Blow(call, 4, SE_ZAN);
    case 6:
      return Blow(call, 12, SE_SYUN4);
    case 7:
      return TurnStrike(call);
    case 8:
      return Dart(call);
  }
  StandStill(call);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar4(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  return Char4Attack(call, remaining);
}
