// Numbers drawn from the two digit strips, right-aligned on a position.
#pragma once

#include <cstdint>

extern int32_t g_DigitImages[10];
extern int32_t g_SmallDigitImages[10];

void DrawNumber(int32_t x, int32_t y, int32_t value, bool small);
