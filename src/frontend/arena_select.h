// Arena select: arena 0 or 2, then a 70-frame countdown with a fade to
// white and a loading picture, and the hand-over into the battle.
#pragma once

#include <cstdint>

constexpr int32_t START_COUNTDOWN_FRAMES = 70;

// Frames left before the battle starts; 0 while nothing is pending.
extern int32_t g_StartCountdown;

void RunArenaSelectScene();
