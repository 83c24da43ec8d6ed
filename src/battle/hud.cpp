// The head-up display fills these in.
#include "battle/hud.h"

void DrawCornerSlotMarkers(int32_t) {}
void DrawHeadUpDisplay(int32_t) {}
void DrawRoundIntro(int32_t) {}
void DrawRoundEnd(int32_t) {}
void DrawRoundCrossFade(int32_t) {}
void UpdateRoundTime() {}
