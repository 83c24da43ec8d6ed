// How every shot looks: the draw-list routine of the shots, by owner
// character and attack number.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "core/battle_objects.h"

// Draws a live shot's entry (and its trail) with the frame's shake offset d.
// Changes nothing but the entry itself.
void DrawShotEntry(BattleObject& entry, int32_t d);
