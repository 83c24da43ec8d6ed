// What the cell pickers share: the picture of a call (state, timers, variant,
// row), the pick itself, the hit tints, and the motions of the drawing path.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "battle/spell_cards.h"
#include "core/battle_objects.h"

namespace sprite_cells {

constexpr int32_t ABSENT_POSE_CELL = 39;  // states without a picture of their own

// One call of a picker.
struct CellCall {
  BattleObject& object;  // the drawn copy, or a real record
  BattleObject& player;  // the real player of the object's slot
  int32_t slot;
  int32_t flag;
  int32_t state;  // ghost states taken as their live counterparts
  int32_t t;      // state timer
  int32_t t2;
  int32_t clock;    // g_SceneClock
  int32_t variant;  // attack-animation variant
  int32_t elapsed;  // frames the current attack has run
  int32_t spellVariant;
  int32_t rowHeading;  // the heading whose octant gives the row
};

CellCall MakeCellCall(BattleObject& object, int32_t flag);

// A column of the row of the call's heading octant, or an absolute cell.
struct Pick {
  int32_t value;
  bool withRow;
};
inline Pick Column(int32_t column) {
  return {column, true};
}
inline Pick Cell(int32_t cell) {
  return {cell, false};
}
int32_t ResolvePick(const CellCall& call, Pick pick, int32_t rowWidth);

// The remainder with the sign of the dividend, as the game takes it.
inline int32_t Remainder(int32_t a, int32_t n) {
  return a % n;
}
// A look-up of a four-step cycle; stays in the table for any index.
inline int32_t Cycle4(const int32_t (&steps)[4], int32_t index) {
  return steps[index & 3];
}
int32_t IdleCycle(const CellCall& call);

// Thrown or down in the hit states 11 and 13.
inline bool IsDown(const CellCall& call) {
  return call.object.z > 8.0f;
}

enum class HitTint { kPaleRed, kRed };
// The hit tint of states 10, 11 and 13 on the frames that show it.
void ApplyHitTint(const CellCall& call, HitTint tint);

// Motions of the drawing path: while no freeze runs, once per call, with the
// per-call steps doubled under half-rate presentation.
void Spin(const CellCall& call, int32_t amount);
void HopChar0(const CellCall& call);
void HopChar8(const CellCall& call);
void LungeChar8(const CellCall& call);
// On every call, freeze or not; moves only a drawn copy.
void JitterChar5(const CellCall& call);

}  // namespace sprite_cells
