// The draw-list routines of the fighters, the familiars, the blocks and
// arena decorations, the items and the arena hazards. Each gets its entry
// and the frame's shake offset d, sets the drawing state it needs, and
// changes no game state beyond what PickAnimCell does.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "core/battle_objects.h"

void DrawPlayerEntry(BattleObject& entry, int32_t d);
void DrawFamiliarEntry(BattleObject& entry, int32_t d);
void DrawBlockEntry(BattleObject& entry, int32_t d);
void DrawItemEntry(BattleObject& entry, int32_t d);
void DrawHazardEntry(BattleObject& entry, int32_t d);
