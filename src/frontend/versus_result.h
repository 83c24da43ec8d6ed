// The versus result screen (filled in by the screens work); the story tally
// shares its exit countdown and its number printer.
#pragma once

#include <cstdint>

extern int32_t g_ResultStatsPage;
extern int32_t g_SceneExitTimer;

// Draws a value 0-999,999,999 with its last digit's top-left at x, y.
void DrawStatNumber(int32_t x, int32_t y, int32_t value);
