// Cell pickers of characters 0 and 10 (rows of 50 cells).
#include <algorithm>

#include "battle/draw/sprite_cell_motion.h"
#include "battle/draw/sprite_cells.h"
#include "core/input.h"

using namespace sprite_cells;

namespace {

// Row width handed to ResolvePick for both characters 0 and 10.
constexpr int32_t ROW_WIDTH = 50;

// True only when none of the slot's four held directions is set; the charge state then shows the
// idle picture rather than the walk.
bool NoDirectionHeld(int32_t slot) {
  return g_HeldLeft[slot] == 0 && g_HeldRight[slot] == 0 && g_HeldDown[slot] == 0 &&
         g_HeldUp[slot] == 0;
}

// Variant 2, the upward hop; rise and fall end at timers 54 and 70
// (character 10: 44 and 60).
Pick HopAttack(const CellCall& call, int32_t landEnd, int32_t airEnd) {
  // Negative vz shows column 16, z at or above zero the landing columns, otherwise the airborne
  // ones; with landEnd 54, timer 54 gives 19 and 50 or lower holds 20.
  Pick pick;
  if (call.object.vz < 0.0f) {
    pick = Column(16);
  } else if (call.object.z >= 0.0f) {
    pick = Column(std::min((landEnd - call.t) / 4 + 19, 20));
  } else {
    pick = Column(std::min((airEnd - call.t) / 4 + 17, 18));
  }
  // The pick is stored first, so it reads z and vz as they were before this call's hop step.
  HopChar0(call);
  return pick;
}

Pick Attack0(const CellCall& call) {
  switch (call.variant) {
    case 0:
      return Column(std::min(call.elapsed / 4 + 11, 13));
    case 1: {
      // Elapsed 0-5 shows 21 (20 is raised to it) and 15 reaches 25; the spin waits until 25
      // holds, the timer is above 16 and flag is 0.
      int32_t c = call.elapsed / 3 + 20;
      if (c < 21) c = 21;
      if (c > 25) {
        c = 25;
        if (call.t > 16 && call.flag == 0) Spin(call, 16);
      }
      return Column(c);
    }
    case 2:
      return HopAttack(call, 54, 70);
    default:
      return Column(39);
  }
}

Pick Attack10(const CellCall& call) {
  switch (call.variant) {
    case 0:
      return Column(std::min(call.elapsed / 4 + 11, 13));
    case 1: {
      // Elapsed 0-3 maps to column 0, 4-7 to 16, 8-15 to 17; the spin tests c before the cap at
      // 20, so it starts only at elapsed 32.
      int32_t c = call.elapsed / 4 + 14;
      if (c == 14) {
        c = 0;
      } else if (c == 15) {
        c = 16;
      } else if (c == 16) {
        c = 17;
      }
      if (c > 21 && call.t > 16 && call.flag == 0) Spin(call, 16);
      return Column(std::min(c, 20));
    }
    case 2:
      return HopAttack(call, 44, 60);
    default:
      return Column(39);
  }
}

// The start-timer frame wins over the ranges; in variant 1, timer 180 shows 42, 141 shows 44, and
// below 138 column 46 holds.
Pick SpellCard(const CellCall& call) {
  const int32_t t = call.t;
  if (call.spellVariant == 1) {
    if (t == SPELL_CARD_START_TIMER) return Column(42);
    if (t >= 142) return Column(42 + (180 - t) / 24);
    if (t >= 138) return Column(44 + (141 - t) / 3);
    return Column(46);
  }
  if (t == SPELL_CARD_START_TIMER) return Column(36);
  if (t >= 126) return Column(37 + Remainder(call.clock / 4, 2));
  if (t >= 123) return Column(39);
  return Column(std::min(40 + (122 - t) / 6, 41));
}

Pick Idle0(const CellCall& call) {
  // Remainder keeps the dividend's sign, so the columns stay in 1-3 only while the clock is not
  // negative.
  return Column(1 + Remainder(call.clock / 10, 3));
}

Pick Walk0(const CellCall& call) {
  static constexpr int32_t WALK[4] = {4, 5, 4, 6};
  return Column(Cycle4(WALK, call.clock / 6));
}

Pick Walk10(const CellCall& call) {
  // Timer 0-5 shows column 0, 6-11 shows 3, and from 12 on 4 holds.
  const int32_t c = call.t / 6 + 2;
  if (c == 2) return Column(0);
  return Column(std::min(c, 4));
}

Pick HitState0(const CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kPaleRed);
    return Column(26 + (16 - call.t) / 5);
  }
  ApplyHitTint(call, HitTint::kRed);
  // Down, a timer above 64 shows 33; at 48, c is 37 and shows as 34, and 44 or lower holds 35.
  if (!IsDown(call)) return Column(29 + Remainder(call.t2 / 8, 4));
  if (call.t > 64) return Column(33);
  const int32_t c = 33 + (64 - call.t) / 4;
  if (c == 37) return Column(34);
  return Column(std::min(c, 35));
}

Pick HitState10(const CellCall& call) {
  if (call.state == STATE_HIT_SLIDE) {
    ApplyHitTint(call, HitTint::kPaleRed);
    return Column(21 + (16 - call.t) / 5);
  }
  ApplyHitTint(call, HitTint::kRed);
  if (!IsDown(call)) return Column(24 + Remainder(call.t2 / 16, 4));
  return Column(26);
}

using PickFn = Pick (*)(const CellCall&);

struct Family {
  PickFn idle;
  PickFn walk;
  PickFn attack;
  PickFn hit;
};

constexpr Family CHAR0 = {Idle0, Walk0, Attack0, HitState0};
constexpr Family CHAR10 = {[](const CellCall& call) { return Column(IdleCycle(call)); }, Walk10,
                           Attack10, HitState10};

// Unlisted states give ABSENT_POSE_CELL as an absolute cell, with no row added.
Pick PickFor(const CellCall& call, const Family& family) {
  switch (call.state) {
    case STATE_IDLE:
      return family.idle(call);
    case STATE_WALK:
      return family.walk(call);
    case STATE_ATTACK_STANDING:
    case STATE_ATTACK_MOVING:
    case STATE_ATTACK_FOLLOW_THROUGH:
      return family.attack(call);
    case STATE_BOMB:
    case STATE_BOMB_HIT:
      return Column(std::min(call.t / 4 + 8, 10));
    case STATE_CHARGE:
      return NoDirectionHeld(call.slot) ? family.idle(call) : family.walk(call);
    case STATE_SPELL_CARD:
      return SpellCard(call);
    case STATE_HIT_SLIDE:
    case STATE_KNOCKDOWN:
    case STATE_KO_BURST:
      return family.hit(call);
    default:
      return Cell(ABSENT_POSE_CELL);
  }
}

}  // namespace

int32_t PickAnimCellChar0(BattleObject& object, int32_t flag) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickFor(call, CHAR0), ROW_WIDTH);
}

int32_t PickAnimCellChar10(BattleObject& object, int32_t flag) {
  const CellCall call = MakeCellCall(object, flag);
  return ResolvePick(call, PickFor(call, CHAR10), ROW_WIDTH);
}
