// Cell pickers of characters 1, 2 (rows of 40 cells) and 7 (rows of 30).
#include <algorithm>

#include "battle/draw/sprite_cell_motion.h"
#include "battle/draw/sprite_cells.h"

using namespace sprite_cells;

namespace {

// Selects the per-character differences inside the shared pickers below.
enum class Who { kChar1, kChar2, kChar7 };

// Columns 17-21 in turn, 6 frames of t2 each; used by the thrown hit state and by character 2's
// charge and spell card.
Pick Thrown(const CellCall& call) {
  return Column(17 + Remainder(call.t2 / 6, 5));
}

Pick Attack(const CellCall& call, Who who) {
  const int32_t e = call.elapsed;
  // Character 2 ignores the variant.
  if (who == Who::kChar2) return Column(std::min(e / 4 + 9, 12));
  switch (call.variant) {
    case 0: {
      // Character 7's variant 0 shows column 0 for elapsed 0-2, then steps from 10 up to 14.
      if (who == Who::kChar1) return Column(std::min(e / 3 + 9, 12));
      const int32_t c = e / 3 + 9;
      if (c == 9) return Column(0);
      return Column(std::min(c, 14));
    }
    case 1:
      return Column(std::min(e / 6 + 9, 12));
    case 2: {
      // Elapsed 0-6 shows 6, 7-20 shows 7, 21-27 shows 8, then 9 holds.
      const int32_t c = e / 7 + 5;
      if (c == 5) return Column(6);
      if (c == 6) return Column(7);
      return Column(std::min(c, 9));
    }
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

// Character 2's charge state has thrown and down pictures of its own.
Pick ChargeChar2(const CellCall& call) {
  if (!IsDown(call)) return Thrown(call);
  // Past 23 it falls back to 22: timer 0-4 shows 22, 5-9 shows 23, and 10 on shows 22 again.
  const int32_t c = 22 + call.t / 5;
  return Column(c > 23 ? 22 : c);
}

// In character 2's variant 1, a timer above 100 shows column 5, exactly 100 the thrown cycle, then
// 22 and 23; its other variant climbs from 24 at timer 280 to 30 at 220, then cycles 29-31.
Pick SpellCard(const CellCall& call, Who who) {
  const int32_t t = call.t;
  if (who == Who::kChar2) {
    if (call.spellVariant == 1) {
      if (t == SPELL_CARD_START_TIMER) return Column(4);
      if (t > 100) return Column(5);
      if (t == 100) return Thrown(call);
      const int32_t c = 22 + (100 - t) / 5;
      return Column(c > 23 ? 22 : c);
    }
    if (t == SPELL_CARD_START_TIMER) return Column(24);
    if (t >= 220) return Column(24 + (280 - t) / 10);
    return Column(29 + Remainder(t / 4, 3));
  }
  if (call.spellVariant == 1) {
    if (t == SPELL_CARD_START_TIMER) return Column(7);
    return Column(std::min(7 + (120 - t) / 7, 9));
  }
  if (t == SPELL_CARD_START_TIMER) return Column(24);
  if (t >= 220) return Column(24 + (240 - t) / 7);
  return Column(27 + Remainder(t / 4, 5));
}

Pick HitState(const CellCall& call, Who who) {
  if (call.state == STATE_HIT_SLIDE) {
    // Here the slide takes the red tint and the later states the pale one.
    ApplyHitTint(call, HitTint::kRed);
    // Timer 16 down to 8 shows the base column, and 7 shows the next.
    return Column((who == Who::kChar7 ? 6 : 14) + (16 - call.t) / 9);
  }
  ApplyHitTint(call, HitTint::kPaleRed);
  if (!IsDown(call)) return Thrown(call);
  if (call.t > 64) return Column(22);
  // Down: timer 64-60 shows 22, 59-55 shows 23, then it is back to 22.
  const int32_t c = 22 + (64 - call.t) / 5;
  return Column(c > 23 ? 22 : c);
}

Pick PickFor(const CellCall& call, Who who) {
  switch (call.state) {
    case STATE_IDLE:
      return Column(IdleCycle(call));
    case STATE_WALK:
      return Column(std::min(call.t / 6 + 3, 5));
    case STATE_SKILL:
      if (who == Who::kChar2) return Column(std::min(call.t / 4 + 6, 8));
      return Column(std::min(call.t / 6 + 3, 5));
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return Attack(call, who);
    case STATE_CHARGE:
      // Characters 1 and 7 hold column 7 while charging.
      return who == Who::kChar2 ? ChargeChar2(call) : Column(7);
    case STATE_SPELL_CARD:
      return SpellCard(call, who);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return HitState(call, who);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

// Shared entry; rowWidth is 40 for characters 1 and 2 and 30 for character 7.
int32_t Pick1(BattleObject& object, int32_t flag, Who who, int32_t rowWidth) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickFor(call, who), rowWidth);
}

}  // namespace

int32_t PickAnimCellChar1(BattleObject& object, int32_t flag) {
  return Pick1(object, flag, Who::kChar1, 40);
}

int32_t PickAnimCellChar2(BattleObject& object, int32_t flag) {
  return Pick1(object, flag, Who::kChar2, 40);
}

int32_t PickAnimCellChar7(BattleObject& object, int32_t flag) {
  return Pick1(object, flag, Who::kChar7, 30);
}
