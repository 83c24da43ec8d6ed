// The arena hazards' attacks; their shots belong to slot 4.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "core/angles.h"
#include "core/selection_state.h"

namespace {

constexpr float DROP_Y = 6.0f;
// Where the drops of one volley fall, left to right.
constexpr float DROP_COLUMNS[] = {119.0f, 183.0f, 455.0f, 519.0f};
constexpr int32_t HARD_DROP_ARENA = 3;

// Four drops that wait in turn before they fall; the hazard counts its
// volleys in its recovery field, and every other volley runs from the
// other side.
int32_t Drops(AttackCall& call, int32_t remaining) {  // attack 3
  const int32_t r = VolleyIndex(remaining, 4);
  const bool evenVolley = call.from.recovery % 2 == 0;
  call.shot.x = DROP_COLUMNS[evenVolley ? r - 1 : 4 - r];
  Aim(call, HEADING_DOWN, 0.0f);
  call.shot.timer = 16 * r;
  if (g_ArenaId == HARD_DROP_ARENA) SetDamage(call.shot, 48, 45);
  return r - 1;
}

// A hazard that is leaving hits harder.
int32_t Sweep(AttackCall& call) {  // attack 4
  PlaceAhead(call, 12.0f, call.heading);
  StandStill(call);
  if (call.from.state == 3) SetDamage(call.shot, 24, 38);
  return 0;
}

int32_t HazardAttack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
    case 2:
      return StillOnSource(call);
    case 3:
      return Drops(call, remaining);
    case 4:
      return Sweep(call);
  }
  return FieldAndStillShots(call, remaining);
}

}  // namespace

int32_t InitAttackForArenaHazard(BattleObject& source, BattleObject& shot, int32_t remaining) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  return HazardAttack(call, remaining);
}
