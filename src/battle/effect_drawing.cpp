// The effect drawing fills these in.
#include "battle/effect_drawing.h"

void DrawEffectEntry(BattleObject&, int32_t) {}
void DrawForegroundEffects(int32_t) {}
void DrawRotatedQuad(float, float, float, float, int32_t, int32_t) {}
