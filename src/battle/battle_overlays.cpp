// The battle overlays fill these in.
#include "battle/battle_overlays.h"

void DrawKoBursts(int32_t) {}
void DrawSpellDeclarations(int32_t) {}
void DrawFreezeScreens(int32_t) {}
void DrawScreenFlash(int32_t) {}
