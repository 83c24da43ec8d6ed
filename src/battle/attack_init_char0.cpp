// Characters 0 and 10: character 10 is character 0 with its own attacks 1, 3
// and 9. Both charge attacks 2 and 4.
#include "battle/attack_init_common.h"
#include "battle/attack_initialisers.h"
#include "battle/effects.h"
#include "battle/shot_geometry.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "platform/kit.h"

namespace {

constexpr float DROP_Y = 12.0f;
constexpr int32_t CHARGE_CAP = 160;

// The charge of attacks 2 and 4: only the first shot after a charge sees it,
// as every shot clears the charge.
void AddChargeBonus(AttackCall& call) {
  const int32_t charge = ChargeFrames(call.slot);
  AddDamage(call.shot, charge / 4, charge / 13);
}

int32_t SeedShot(AttackCall& call) {  // attack 1
  Aim(call, call.heading - 16 + RandomInt(32), 4.0f);
  SetGap(call, 5);
  call.shot.z = static_cast<float>(ClockPhase(g_SceneClock / 5, 7));
  PlaySoundEffect(SE_SHOT);
  return 0;
}

int32_t ChargedShot(AttackCall& call) {  // attack 2
  Aim(call, call.heading, 12.0f + static_cast<float>(ChargeFrames(call.slot) / 6));
  SetGap(call, 10);
  Push(call, 3.0f);
  AddChargeBonus(call);
  PlaySoundEffect(SE_SHOT);
  return 0;
}

int32_t Fan(AttackCall& call, int32_t remaining) {  // attack 3
  const int32_t r = VolleyIndex(remaining, 7);
  Aim(call, call.heading + 7 * r - 28, 2.0f);
  SetGap(call, 10);
  call.shot.z = static_cast<float>(r - 1);
  if (IsFirstShot(remaining)) PlaySoundEffect(SE_SHOT);
  return r - 1;
}

int32_t ChargedLeap(AttackCall& call) {  // attack 4
  PlaceAhead(call, 32.0f, call.heading);
  // Its table gives it no speed: UpdateShot carries it beside the owner, and
  // a reused record must not lend it the speed of an earlier shot.
  Aim(call, call.heading, 0.0f);
  SetGap(call, 8);
  Push(call, 6.0f);
  call.source.vz = 4.0f;
  call.shot.z = call.from.z;
  AddChargeBonus(call);
  PlaySoundEffect(SE_SHOT);
  return 0;
}

int32_t Blast(AttackCall& call) {  // attack 5
  PlaceAhead(call, 32.0f, call.heading);
  Aim(call, call.heading, 1.0f);
  SetGap(call, 5);
  SpawnEffect(call.shot, EFFECT_HOMING_PARTICLE);
  g_ScreenShake = 4;
  PlaySoundEffect(SE_SHOT_B);
  return 0;
}

int32_t Strike(AttackCall& call) {  // attack 6
  PlaceAtSource(call);
  Aim(call, call.heading, 0.0f);
  PlaySoundEffect(SE_HIT_B);
  return 0;
}

// Two shots in each 32-step sector of the full circle, whatever the heading.
int32_t Burst(AttackCall& call, int32_t remaining) {  // attack 7
  const int32_t r = VolleyIndex(remaining, 16);
  PlaceAtSource(call);
  const int32_t heading = RandomInt(31) + 32 * (r / 2);
  Aim(call, heading, 5.0f + 0.05f * static_cast<float>(RandomInt(32)));
  if (IsFirstShot(remaining)) {
    PlaySoundEffect(SE_HIT_B);
    SpawnEffect(call.source, EFFECT_FLARE);
  }
  return r - 1;
}

int32_t Slam(AttackCall& call) {  // attack 8
  PlaceAhead(call, 32.0f, call.heading);
  Aim(call, call.heading, 0.0f);
  PlaySoundEffect(SE_HIT_B);
  return 0;
}

int32_t Char0Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return SeedShot(call);
    case 2:
      return ChargedShot(call);
    case 3:
      return Fan(call, remaining);
    case 4:
      return ChargedLeap(call);
    case 5:
      return Blast(call);
    case 6:
      return Strike(call);
    case 7:
      return Burst(call, remaining);
    case 8:
      return Slam(call);
  }
  StandStill(call);
  return remaining;
}

// Successive releases sweep from 36 steps right of the heading.
int32_t SweepShot(AttackCall& call) {  // character 10, attack 1
  Aim(call, call.heading - 36 + 36 * ReleaseCount(call.slot), 4.5f);
  SetGap(call, 6);
  PlaySoundEffect(SE_SHOT_B);
  return 0;
}

int32_t Beam(AttackCall& call, int32_t remaining) {  // character 10, attack 3
  const int32_t r = VolleyIndex(remaining, 3);
  Aim(call, call.heading - 6 + 3 * r, 24.0f);
  SetGap(call, 2);
  if (ReleaseCount(call.slot) == 0) {
    SpawnEffect(call.source, EFFECT_BURST_BEAM);
    g_FlashTimer = 14;
    g_FlashLength = 20;
  }
  if (IsFirstShot(remaining)) {
    if (g_SceneClock % 5 == 0) DispatchShotHit(call.source, call.source, 16);
    if (WrappedFrameCounter() % 4 < 2) g_ScreenShake = 2;
  }
  return r - 1;
}

// Holds the player whose slot the firing shot put in its timer2.
int32_t Hold(AttackCall& call) {  // character 10, attack 9
  PlaceAhead(call, 32.0f, call.heading);
  Aim(call, call.heading, 0.0f);
  call.shot.timer2 = call.from.timer2;
  // The hold is marked here, where the holding shot is known to exist, and
  // only for a slot that is in play.
  if (const int32_t held = HeldPlayerSlot(call.shot); held >= 0) {
    g_AttachedShotFlag[held] = 1;
    g_AttachedShotIndex[held] = TruncToInt(call.shot.knockdownMeter);
  }
  PlaySoundEffect(SE_HIT_B);
  return 0;
}

int32_t Char10Attack(AttackCall& call, int32_t remaining) {
  switch (call.shot.attackNumber) {
    case 1:
      return SweepShot(call);
    case 3:
      return Beam(call, remaining);
    case 9:
      return Hold(call);
  }
  return Char0Attack(call, remaining);
}

template <typename Attacks>
int32_t RunCharge(BattleObject& source, BattleObject& shot, int32_t remaining, Attacks attacks) {
  AttackCall call = BeginAttack(source, shot, DROP_Y);
  CapChargeFrames(call.slot, CHARGE_CAP);
  remaining = attacks(call, remaining);
  ScaleGapInPowerUp(call);
  ClearChargeFrames(call.slot);
  return remaining;
}

}  // namespace

int32_t InitAttackForChar0(BattleObject& source, BattleObject& shot, int32_t remaining) {
  return RunCharge(source, shot, remaining, Char0Attack);
}

int32_t InitAttackForChar10(BattleObject& source, BattleObject& shot, int32_t remaining) {
  return RunCharge(source, shot, remaining, Char10Attack);
}
