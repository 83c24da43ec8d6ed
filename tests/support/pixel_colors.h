// Colours as the tests look for them: pixels of the headless back buffer,
// the kit's own blends, and loose comparisons for pictures written by
// korvanth-headless. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>

namespace testsupport {

// A pixel of the back buffer.
uint32_t Pixel(int x, int y);
// What the kit makes of src drawn over dest with a blend mode and amount.
uint32_t Blend(uint32_t dest, int mode, int amount, uint32_t src);
// A colour under a tint of (t, t, t).
uint32_t Tinted(uint32_t rgb, int t);

// One channel: shift 0 blue, 8 green, 16 red.
int Channel(uint32_t rgb, int shift);
// Each channel of `over` at amount / 255 over `under`, truncated.
uint32_t Mixed(uint32_t over, uint32_t under, int amount);
// Whether no channel of a and b is more than `tolerance` apart.
bool ChannelsNear(uint32_t a, uint32_t b, int tolerance);
// The sum of the three channels.
int Brightness(uint32_t rgb);

}  // namespace testsupport
