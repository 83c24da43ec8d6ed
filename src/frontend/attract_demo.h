// The attract demo's clock: counted by the title while its menu is closed and
// by the battle while the demo plays.
#pragma once

#include <cstdint>

constexpr int32_t ATTRACT_DEMO_START = 1400;
constexpr int32_t ATTRACT_DEMO_END = 6200;

extern int32_t g_AttractTimer;
