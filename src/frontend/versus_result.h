// The versus result screen: over the battle's last picture, tinted warm, the
// winner's portrait with a victory quote, then on a press a statistics page
// with a column per player, and on a second press a fade to black and the
// way back to character select.
#pragma once

#include <cstdint>

// The quote 0-5 chosen for this result.
extern int32_t g_QuoteIndex;
// 1 once the statistics page has been called up.
extern int32_t g_ResultStatsPage;
// The exit countdown of the result screen and the story tally; 0 while idle.
extern int32_t g_SceneExitTimer;

void RunVersusResultScene();

// Draws value in the large digits with its last digit's top-left corner at
// (x, y) and the others 12 px apart to its left, as many digits as it has,
// untinted, under the current blend mode. A negative value draws as 0.
void DrawStatNumber(int32_t x, int32_t y, int32_t value);

// A slot's statistics rates in percent, truncated toward zero; 0 when the
// divisor is 0. Hit rate: shots that hit of those fired. Block rate: blocks
// broken of the map's breakable blocks times the rounds played.
int32_t HitRate(int32_t slot);
int32_t BlockRate(int32_t slot);
