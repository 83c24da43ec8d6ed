// One drawn picture of the battle scene, in the frame's fixed order: the
// shake, the draw list, the F1 exit, the background, the draw list by class,
// the overlays, the head-up display and round titles, the story dialogue,
// the cross-fade, the round time and the continue screen.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"

// Called by the battle driver once per drawn battle frame. Everything it
// counts (the shake, the block break timers, the round time) advances once
// per call.
void DrawBattleFrame();

// The frame's shake offset d, subtracted from every screen y; counts the
// shake down except while the round-end timer stands at its start.
int32_t TakeShakeOffset();
