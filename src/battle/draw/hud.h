// The sections of the battle frame drawn on top of the arena: corner slot
// markers, the head-up display with the round time, the round intro, the
// round end and the cross-fade between rounds. The battle renderer calls them
// in frame order; d is the frame's shake offset. The round-time countdown
// and its time-out decision are the game's (battle/time_out.h).
#pragma once

#include <cstdint>

#include "battle/draw/drawing_only.h"

void DrawCornerSlotMarkers(int32_t d);
void DrawHeadUpDisplay(int32_t d);
void DrawRoundIntro(int32_t d);
void DrawRoundEnd(int32_t d);
void DrawRoundCrossFade(int32_t d);
