// The battle's own picture of a frame, in its fixed order: the draw list,
// the F1 exit, the background, the draw list by class, the overlays, the
// head-up display and the round titles. The battle scene
// (battle_scene/drawn_frame.h) lays the story's dialogue, the cross-fade and
// the continue screen over it.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"

// The frame's shake offset d, subtracted from every screen y; counts the
// shake down except while the round-end timer stands at its start. Taken
// once per drawn battle frame, before the picture.
int32_t TakeShakeOffset();

// Draws the picture at shake offset d; the block break timers advance once
// per call. False when F1 has left for the title, with nothing drawn.
bool DrawBattlePicture(int32_t d);
