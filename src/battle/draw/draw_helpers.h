// Small pieces every battle drawing routine uses: pictures by sheet and cell,
// angles in radians, and screen positions.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/numeric.h"
#include "core/resources.h"

// The picture of a cell of a battle-set sheet; none (-1) for a cell outside
// the slot, which the kit refuses to draw.
inline int32_t SheetCell(int32_t sheet, int32_t cell) {
  if (sheet < 0 || sheet >= GRAPHIC_SLOTS || cell < 0 || cell >= GRAPHIC_SLOT_CELLS) return -1;
  return g_GraphicSlots[sheet][cell];
}

// A fighter's sheet cell; second picks the second look.
inline int32_t SpriteCell(int32_t slot, int32_t cell, bool second = false) {
  if (slot < 0 || slot >= PLAYER_SLOTS || cell < 0 || cell >= SPRITE_CELLS) return -1;
  return second ? g_SpriteCellsB[slot][cell] : g_SpriteCells[slot][cell];
}

inline int32_t ArenaSprite(int32_t slot, int32_t cell) {
  if (slot < 0 || slot >= ARENA_SPRITE_SLOTS || cell < 0 || cell >= GRAPHIC_SLOT_CELLS) return -1;
  return g_ArenaSprites[slot][cell];
}

// A 256-step angle as DrawImageRotated takes it. Only the angle's step
// within the turn is kept, so clock-driven rotations never grow without
// bound.
inline double Radians(int32_t units) {
  return static_cast<double>(WrapAngle(units)) * ANGLE_STEP_RADIANS;
}

// A clock times a small factor, as an angle step: the product is taken
// within the turn before it can overflow.
inline int32_t ClockAngle(int32_t clock, int32_t factor) {
  return WrapAngle(WrapAngle(clock) * factor);
}

// A count as a float, for the drawing's float arithmetic.
inline float F(int32_t value) {
  return static_cast<float>(value);
}

// A blend amount or alpha worked out in float, truncated toward zero.
inline int32_t Amount(float value) {
  return TruncToInt(value);
}

// A position as a pixel. Objects far off the screen are kept within a
// million pixels, so the offsets added to them never overflow; they are as
// invisible there as where they were.
inline int32_t Trunc(float value) {
  constexpr int32_t FAR_OFF = 1000000;
  const int32_t pixel = TruncToInt(value);
  return pixel < -FAR_OFF ? -FAR_OFF : pixel > FAR_OFF ? FAR_OFF : pixel;
}
