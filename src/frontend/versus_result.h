// The versus result screen (filled in by the screens work); the story tally
// shares its exit countdown, its number printer and its rates.
#pragma once

#include <cstdint>

// 1 once the statistics page has been called up.
extern int32_t g_ResultStatsPage;
// The exit countdown of the result screen and the story tally; 0 while idle.
extern int32_t g_SceneExitTimer;

// Draws value in the large digits with its last digit's top-left corner at
// (x, y) and the others 12 px apart to its left.
void DrawStatNumber(int32_t x, int32_t y, int32_t value);

// A slot's statistics rates in percent, truncated toward zero; 0 when the
// divisor is 0. Hit rate: shots that hit of those fired. Block rate: blocks
// broken of the map's breakable blocks times the rounds played.
int32_t HitRate(int32_t slot);
int32_t BlockRate(int32_t slot);
