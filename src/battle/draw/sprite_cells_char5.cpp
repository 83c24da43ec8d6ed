// Cell pickers of characters 5 and 6 (rows of 40 cells) and 8 (rows of 30).
#include <algorithm>

#include "battle/charge_state.h"
#include "battle/draw/sprite_cell_motion.h"
#include "battle/draw/sprite_cells.h"
#include "core/angles.h"

using namespace sprite_cells;

namespace {

// Absolute cells from this value on fall outside character 6's sheet.
constexpr int32_t CHAR6_SHEET_CELLS = 320;

// Character 5's first spell card: (frames, cell) in turn over the 400-frame
// card, the last entry held.
constexpr int32_t SPELL_FRAMES[24] = {6, 16, 11, 9, 16, 11, 9, 16, 11, 9,  18, 9,
                                      9, 8,  8,  9, 8,  8,  9, 9,  9,  11, 11, 46};
// Entry i shows SPELL_CELLS[i] for SPELL_FRAMES[i] frames; the first 23 frame counts add up to
// 240, so from elapsed 240 on cell 336 holds, and the last count is never read.
constexpr int32_t SPELL_CELLS[24] = {320, 321, 322, 323, 324, 325, 326, 321, 322, 323, 324, 327,
                                     329, 330, 329, 328, 329, 330, 331, 332, 333, 334, 335, 336};

int32_t SpellFrameCell(int32_t t) {
  // The card timer counts down from 400: timer 400 is elapsed 0 and shows 320, and timer 394 is
  // elapsed 6 and shows 321.
  const int32_t elapsed = 400 - t;
  int32_t total = 0;
  for (int32_t i = 0; i < 23; ++i) {
    total += SPELL_FRAMES[i];
    if (total > elapsed) return SPELL_CELLS[i];
  }
  return SPELL_CELLS[23];
}

Pick AttackChar5(const CellCall& call) {
  const int32_t e = call.elapsed;
  switch (call.variant) {
    case 0: {
      // Elapsed 0-5 shows column 0, then it steps from 8 to 11, one step per 6 frames.
      const int32_t c = e / 6 + 7;
      if (c == 7) return Column(0);
      return Column(std::min(c, 11));
    }
    case 1: {
      const int32_t c = e / 6 + 9;
      if (c == 9) return Column(0);
      return Column(std::clamp(c, 12, 14));
    }
    default:
      return Column(39);
  }
}

Pick ChargeChar5(const CellCall& call) {
  // The thresholds are tried from CHARGE_REST_MARK down, and the first one met wins; the last
  // branch counts t2 instead of t.
  const int32_t word = g_ChargeFrames[call.slot];
  if (word >= CHARGE_REST_MARK) return Column(std::min(call.t / 8 + 32, 35));
  if (word >= CHAR5_POWER_UP_WIND_UP) {
    JitterChar5(call);
    return Column(6);
  }
  if (word >= CHAR5_SPELL_WIND_UP) return Column(std::min(call.t / 6 + 24, 26));
  return Column(std::min(call.t2 / 6 + 15, 17));
}

Pick SpellCardChar5(const CellCall& call) {
  const int32_t t = call.t;
  if (call.spellVariant != 1) {
    if (t == SPELL_CARD_START_TIMER) return Cell(240);
    const int32_t cell = SpellFrameCell(t);
    // Character 6 shares these pictures' timing but its sheet ends at 320;
    // it stands in its idle pose instead of showing nothing.
    if (call.object.characterId == 6 && cell >= CHAR6_SHEET_CELLS) return Column(IdleCycle(call));
    return Cell(cell);
  }
  if (t == SPELL_CARD_START_TIMER) return Column(26);
  // With noMoveFlag set, timer 123-108 shows 32, 107-100 shows 33, then 34 holds.
  if (call.object.noMoveFlag != 0) return Column(std::clamp((123 - t) / 8 + 31, 32, 34));
  // Only at timer 125 in the air; columns 27 and 28 then follow t2 instead.
  if (call.object.z != 0.0f && t == 125) return Column(std::min((100 - call.t2) / 12 + 27, 28));
  // Timer 124 shows 29, 119 shows 30 and 114 shows 31; 109 and 104 give 32 and 33, shown as 31; 99
  // gives 34, shown as 30; from 94 on it shows 31.
  const int32_t c = (124 - t) / 5 + 29;
  if (c == 32 || c == 33 || c >= 35) return Column(31);
  if (c == 34) return Column(30);
  return Column(c);
}

Pick HitStateChar5(const CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kPaleRed);
    return Column(6 + (16 - call.t) / 9);
  }
  ApplyHitTint(call, HitTint::kRed);
  // Standing, it cycles 18-22 every 6 frames of t2; down, it goes from 22 at timer 64 to 23 at 59.
  if (!IsDown(call)) return Column(18 + Remainder(call.t2 / 6, 5));
  if (call.t > 64) return Column(22);
  return Column(std::min(22 + (64 - call.t) / 5, 23));
}

Pick PickChar5(const CellCall& call) {
  switch (call.state) {
    case STATE_IDLE:
      return Column(IdleCycle(call));
    case STATE_WALK:
    case STATE_SKILL:
      return Column(std::min(call.t / 8 + 3, 5));
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return AttackChar5(call);
    case STATE_CHARGE:
      return ChargeChar5(call);
    case STATE_SPELL_CARD:
      return SpellCardChar5(call);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return HitStateChar5(call);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

// The octant cells 256-263 past the sheet's rows: 257 + R, with 256 for R 7.
Pick OctantCellChar8(const CellCall& call) {
  // Row 0 gives cell 257, row 6 gives 263, and row 7 wraps to 256.
  const int32_t row = WrapAngle(call.object.heading) / 32;
  return Cell(row == 7 ? 256 : 257 + row);
}

Pick LungeAttack(const CellCall& call) {
  const int32_t t = call.t;
  Pick pick = Column(0);
  // A timer above 80 shows column 0; 80-53 steps from 17 to 18; at 52 and below, the heading's
  // sixteenth b decides.
  if (t <= 80 && t > 52) {
    pick = Column(std::min((80 - t) / 3 + 17, 18));
  } else if (t <= 52) {
    const int32_t b = WrapAngle(call.object.heading) / 16;
    if (b % 2 == 0) {
      pick = Column(std::min((52 - t) / 3 + 17, 18));
    } else {
      const int32_t k = std::min((52 - t) / 3, 1);
      // Odd b picks absolute cells, with k 0 and then 1 from timer 49: b 15 gives 250-251, b 1
      // gives 252-253, b 3 gives 254-255, b 5 gives 240-241 and b 13 gives 248-249.
      if (b == 15) {
        pick = Cell(k + 250);
      } else if (b <= 3) {
        pick = Cell(k + b + 251);
      } else {
        pick = Cell(k + b + 235);
      }
    }
  }
  LungeChar8(call);
  return pick;
}

Pick AttackChar8(const CellCall& call) {
  const int32_t e = call.elapsed;
  switch (call.variant) {
    case 0: {
      // Elapsed 0-2 shows column 0, 3-5 shows 7, 6-11 shows 8, 12-14 shows 9, then 10 holds.
      const int32_t c = e / 3 + 5;
      if (c == 5) return Column(0);
      if (c == 6) return Column(7);
      if (c == 7) return Column(8);
      return Column(std::min(c, 10));
    }
    case 1: {
      const int32_t c = e / 3 + 5;
      if (c == 5) return Column(0);
      if (c == 6) return Column(11);
      if (c >= 7 && c <= 12) return Column(12);
      return Column(std::min(c, 14));
    }
    case 2: {
      // Above timer 40 the elapsed count steps toward 16; from 40 down the timer takes over,
      // showing 17 and then 18 from 37; the hop step follows the pick.
      const Pick pick = call.t > 40 ? Column(std::min(e / 7 + 15, 16))
                                    : Column(std::min((40 - call.t) / 3 + 17, 18));
      HopChar8(call);
      return pick;
    }
    default:
      return LungeAttack(call);
  }
}

Pick ChargeDashChar8(const CellCall& call) {
  const int32_t t = call.t;
  if (t > 44) return Column(17);
  if (t < 31) {
    // Timer 44-31 shows absolute cell 269; below 31 it steps down from 18 at 30 to 16 at 23, then
    // holds 15.
    const int32_t c = 18 - (31 - t) / 4;
    return Column(c < 16 ? 15 : c);
  }
  return Cell(269);
}

Pick SpellCardChar8(const CellCall& call) {
  const int32_t t = call.t;
  if (call.spellVariant == 1) {
    // Variant 1: timer 31-250 shows absolute cell 29; above 250 the octant cells 256-263 turn,
    // every 2 frames up to 270, every 4 up to 302 and every 6 beyond.
    if (t == SPELL_CARD_START_TIMER || t <= 30) return Column(8);
    if (t <= 250) return Cell(29);
    if (t > 302) return Cell(256 + Remainder((350 - t) / 6, 8));
    if (t > 270) return Cell(256 + Remainder((302 - t) / 4, 8));
    return Cell(256 + Remainder((270 - t) / 2, 8));
  }
  if (t == SPELL_CARD_START_TIMER) return Column(0);
  if (t >= 247) return OctantCellChar8(call);
  if (t >= 243) return Cell(264);
  if (t >= 240) return Cell(265);
  if (t >= 60) {
    static constexpr int32_t SWING[4] = {265, 266, 265, 267};
    return Cell(Cycle4(SWING, t / 4));
  }
  return Cell(std::max(264 - (60 - t) / 8, 263));
}

Pick HitStateChar8(const CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kRed);
    return Column(19 + (16 - call.t) / 9);
  }
  ApplyHitTint(call, HitTint::kPaleRed);
  if (!IsDown(call)) return Column(22 + Remainder(call.t2 / 6, 5));
  // Down: a timer above 64 shows 28, 64-60 shows 27, then 28 again.
  if (call.t > 64) return Column(28);
  return Column(std::min(27 + (64 - call.t) / 5, 28));
}

Pick PickChar8(const CellCall& call) {
  switch (call.state) {
    case STATE_IDLE: {
      static constexpr int32_t IDLE[4] = {0, 1, 0, 2};
      return Column(Cycle4(IDLE, call.clock / 6));
    }
    case STATE_WALK: {
      const int32_t c = call.t / 6 + 2;
      return Column(c == 2 ? 0 : std::min(c, 4));
    }
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return AttackChar8(call);
    case STATE_SKILL:
      return ChargeDashChar8(call);
    case STATE_CHARGE:
      // At or past the rest mark the heading's octant cell shows; before it, column 16.
      if (g_ChargeFrames[call.slot] >= CHARGE_REST_MARK) return OctantCellChar8(call);
      return Column(16);
    case STATE_SPELL_CARD:
      return SpellCardChar8(call);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return HitStateChar8(call);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

}  // namespace

// Character 6 also reaches here through the dispatch, so it shares these pictures and the 40-cell
// rows.
int32_t PickAnimCellChar5(BattleObject& object, int32_t flag) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickChar5(call), 40);
}

int32_t PickAnimCellChar8(BattleObject& object, int32_t flag) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickChar8(call), 30);
}
