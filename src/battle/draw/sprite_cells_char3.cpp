// Cell pickers of characters 3 (rows of 40 cells) and 4 (rows of 30).
#include <algorithm>

#include "battle/draw/draw_helpers.h"
#include "battle/draw/sprite_cell_motion.h"
#include "battle/draw/sprite_cells.h"
#include "core/angles.h"

using namespace sprite_cells;

namespace {

constexpr int32_t CHAR3_POWER_UP_POSE = 999;  // the power-up frames that show column 34
// Highest absolute cell the airborne spell frames may reach.
constexpr int32_t CHAR3_LAST_CELL = 329;

Pick AttackChar3(const CellCall& call) {
  const int32_t e = call.elapsed;
  switch (call.variant) {
    case 0:
    case 1: {
      // Variant 0 shows column 0 for elapsed 0-2, then 13 and 14, with 15 held; variant 1 starts
      // lower, so its column 0 lasts to elapsed 11.
      const int32_t c = e / 3 + (call.variant == 0 ? 12 : 9);
      if (c < 13) return Column(0);
      return Column(std::min(c, 15));
    }
    default:
      return Column(39);
  }
}

Pick WarpChar3(const CellCall& call) {
  const int32_t t = call.t;
  // Timer 55 shows 8, counting up to 13 at 35; below 14 it steps down from 13, never below 8;
  // timers 14-34 show the absent cell.
  if (t >= 35) return Column(std::min((55 - t) / 4 + 8, 13));
  if (t < 14) return Column(std::max(13 - (15 - t) / 4, 8));
  return Cell(ABSENT_POSE_CELL);
}

Pick SpellCardChar3(const CellCall& call) {
  const int32_t t = call.t;
  if (t == SPELL_CARD_START_TIMER) return Column(0);
  if (call.spellVariant != 1) {
    if (t >= 196) return Column(25 + (200 - t) / 5);
    return Column(26 + Remainder(t / 4, 2));
  }
  if (t >= 304) {
    // Tests the real player's heading, not the drawn object's; the spin is skipped while that
    // heading is HEADING_DOWN.
    if (call.player.heading != HEADING_DOWN) Spin(call, -16);
    return Column(0);
  }
  // Timer 303-301 shows cell 321, and 300-240 shows cell 322.
  if (t >= 240) return Cell(std::clamp(317 + (320 - t) / 4, 320, 322));
  // Timer 140 gives cell 320 and 60 gives 330; on the ground, anything past 329 shows column 0,
  // while in the air the cell is held within 323-329.
  const int32_t c = 320 + (140 - t) / 8;
  if (call.object.z >= 0.0f) return c <= CHAR3_LAST_CELL ? Cell(c) : Column(0);
  // Late airborne frames would ask for cells past the end of the sheet; the
  // last one holds instead.
  return Cell(std::min(std::max(c, 323), CHAR3_LAST_CELL));
}

Pick HitStateChar3(const CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kPaleRed);
    return Column(16 + (16 - call.t) / 9);
  }
  ApplyHitTint(call, HitTint::kRed);
  // Standing, it cycles 17-21 every 6 frames of t2; down, it climbs from 22 to 24 starting at
  // timer 64.
  if (!IsDown(call)) return Column(17 + Remainder(call.t2 / 6, 5));
  if (call.t > 64) return Column(22);
  return Column(std::min(22 + (64 - call.t) / 5, 24));
}

Pick PickChar3(const CellCall& call) {
  // The power-up check comes before the state switch, so it overrides every state.
  if (g_PowerUpFrames[call.slot] == CHAR3_POWER_UP_POSE) return Column(34);
  switch (call.state) {
    case STATE_IDLE:
      return Column(Remainder(call.clock / 8, 6));
    case STATE_WALK:
      return Column(std::min(call.t / 6 + 5, 7));
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return AttackChar3(call);
    case STATE_SKILL:
      return WarpChar3(call);
    case STATE_CHARGE:
      // The timer counts up here: 0-35 steps from 28 to 30, then from 36 it steps every 3 frames
      // from 31 to 34.
      if (call.t < 36) return Column(std::min(call.t / 6 + 28, 30));
      return Column(std::min((call.t - 36) / 3 + 31, 34));
    case STATE_SPELL_CARD:
      return SpellCardChar3(call);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return HitStateChar3(call);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

Pick AttackChar4(const CellCall& call) {
  const int32_t e = call.elapsed;
  switch (call.variant) {
    case 0:
      return Column(std::min(e / 6 + 16, 17));
    case 1: {
      const int32_t c = e / 4 + 9;
      // Elapsed 0-15 shows 12, 16-23 shows 13, and from 24 on 14 holds.
      if (c < 12) return Column(12);
      if (c == 14) return Column(13);
      return Column(std::min(c, 14));
    }
    case 2:
      return Column(std::clamp(e / 3 + 9, 16, 17));
    default:
      // Other variants go by the timer: above 58 column 12, 24-58 column 13 with the spin unless
      // flag is set, and 23 or below column 14.
      if (call.t > 58) return Column(12);
      if (call.t > 23) {
        if (call.flag == 0) Spin(call, -16);
        return Column(13);
      }
      return Column(14);
  }
}

Pick SwapChar4(const CellCall& call) {
  const int32_t t = call.t;
  if (t >= 500) {
    // Timer 520-515 shows 10, 514-509 shows 9, then 11; below 42 it steps from 9 to 10, and the
    // timers in between hold 11.
    const int32_t c = 10 - (520 - t) / 6;
    return Column(c < 9 ? 11 : c);
  }
  if (t < 42) return Column(std::min((42 - t) / 6 + 9, 10));
  return Column(11);
}

Pick SpellCardChar4(const CellCall& call) {
  const int32_t t = call.t;
  if (call.spellVariant == 1) {
    if (t == SPELL_CARD_START_TIMER || t >= 230) return Column(12);
    if (t >= 98) return Column(13);
    // Timers 46-97 show 26, 45 shows 27, and 44 or below shows 28.
    return Column(std::clamp(72 - t, 26, 28));
  }
  if (t == SPELL_CARD_START_TIMER) return Column(12);
  return Column(24 + Remainder(call.clock / 4, 2));
}

// Takes the call by non-const reference so the row heading it sets reaches ResolvePick.
Pick HitStateChar4(CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kPaleRed);
    return Column(7 + (16 - call.t) / 9);
  }
  ApplyHitTint(call, HitTint::kRed);
  if (!IsDown(call)) {
    // The row spins with the airborne frames. Only the row is turned: the
    // object may be a real record, whose heading drawing must not change.
    call.rowHeading = WrapAngle(WrapAngle(call.object.heading) + ClockAngle(call.t2, 16));
    return Column(18);
  }
  if (call.t > 64) return Column(19);
  return Column(std::min(19 + (64 - call.t) / 5, 21));
}

Pick PickChar4(CellCall& call) {
  switch (call.state) {
    case STATE_IDLE:
      return Column(IdleCycle(call));
    case STATE_WALK:
      return Column(std::min(call.t / 6 + 3, 5));
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return AttackChar4(call);
    case STATE_SKILL:
      return SwapChar4(call);
    case STATE_CHARGE:
      return Column(std::min(call.t / 6 + 22, 23));
    case STATE_SPELL_CARD:
      return SpellCardChar4(call);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return HitStateChar4(call);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

}  // namespace

int32_t PickAnimCellChar3(BattleObject& object, int32_t flag) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickChar3(call), 40);
}

int32_t PickAnimCellChar4(BattleObject& object, int32_t flag) {
  CellCall call = MakeCellCall(object, flag);
  // The pick is made in its own statement, before ResolvePick reads the call with any row heading
  // it changed.
  const Pick pick = PickChar4(call);
  return ResolvePick(call, pick, 30);
}
