// The sections of the battle frame drawn on top of the arena: corner slot
// markers, the head-up display with the round time, the round intro, the
// round end and the cross-fade between rounds; and the round-time countdown
// with its time-out decision. The battle renderer calls them in frame order;
// d is the frame's shake offset.
#pragma once

#include <cstdint>

void DrawCornerSlotMarkers(int32_t d);
void DrawHeadUpDisplay(int32_t d);
void DrawRoundIntro(int32_t d);
void DrawRoundEnd(int32_t d);
void DrawRoundCrossFade(int32_t d);
void UpdateRoundTime();
