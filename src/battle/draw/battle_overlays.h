// Overlays over the whole arena after the draw list: knock-out bursts, spell
// declarations and panels, freeze screens with the special-attack cut-in,
// and the screen flash. d is the frame's shake offset.
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"

void DrawKoBursts(int32_t d);
void DrawSpellDeclarations(int32_t d);
void DrawFreezeScreens(int32_t d);
void DrawScreenFlash(int32_t d);
