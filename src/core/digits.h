// Numbers drawn from the two digit strips, right-aligned on a position.
#pragma once

#include <cstdint>

extern int32_t g_DigitImages[10];
extern int32_t g_SmallDigitImages[10];

// Loads both strips (start-up; they live until shutdown).
void LoadDigitStrips();
// Both strips back to no pictures, as at program start.
void ResetDigitStrips();

// Draws value in decimal with the top-left corner of its last digit at x, y
// and the other digits to its left; small selects the small strip.
void DrawNumber(int32_t x, int32_t y, int32_t value, bool small);
