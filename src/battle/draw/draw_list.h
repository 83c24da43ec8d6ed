// The draw list of one drawn battle frame: a copy of every visible battle
// object, blocks and decorations included, the world part sorted by depth and
// the overlay part on top; and the foreground effects drawn after the
// overlays.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "battle/effects.h"
#include "core/battle_objects.h"

enum DrawClass : int16_t {
  DRAW_CLASS_PLAYER = 0,
  DRAW_CLASS_FAMILIAR = 1,
  DRAW_CLASS_SHOT = 2,
  DRAW_CLASS_EFFECT = 3,
  DRAW_CLASS_BLOCK = 4,
  DRAW_CLASS_ITEM = 5,
  DRAW_CLASS_HAZARD = 6,
};

// Arena decorations, drawn as blocks of these kinds.
constexpr int16_t DECORATION_TOP_WALL = 51;
constexpr int16_t DECORATION_BOTTOM_WALL = 52;
constexpr int16_t DECORATION_TREE_CROWN = 53;
constexpr int16_t DECORATION_LIGHT_SHAFTS = 54;
constexpr int16_t DECORATION_TOP_EDGE = 55;

// The pools bound the list: 600 block entries (each of the 300 cells twice
// in the lavish setting), 16 decorations, 4 players, 4 familiars, 16 hazards,
// 256 shots, 512 effects and 128 items, so nothing ever has to be dropped.
constexpr int DRAW_LIST_CAPACITY = 1536;
// 256 on-top shots, 512 effects and 12 tree crowns.
constexpr int DRAW_OVERLAY_CAPACITY = 780;

extern BattleObject g_DrawList[DRAW_LIST_CAPACITY];
// The entries of g_DrawList the last BuildDrawList filled.
extern int32_t g_DrawListCount;
extern EffectRecord g_ForegroundEffects[EFFECT_CAPACITY];
extern int16_t g_ForegroundEffectCount;

// Fills g_DrawList (and g_ForegroundEffects, from the count the caller
// reset), counts the block break timers down and removes the blocks whose
// timer ran out; returns the number of entries. Writes the draw class into
// the live players, familiars, hazards and shots it visits.
int32_t BuildDrawList(int32_t playerCount);
