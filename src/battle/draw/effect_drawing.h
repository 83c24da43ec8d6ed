// How every effect kind looks: the draw-list entries of class effect, the
// foreground effects drawn after the overlays, and the rotated-band drawing.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"
#include "core/battle_objects.h"

void DrawEffectEntry(BattleObject& entry, int32_t d);
void DrawForegroundEffects(int32_t d);
void DrawRotatedQuad(float cx, float cy, float w, float h, int32_t angle, int32_t image);
