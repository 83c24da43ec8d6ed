// Menu reading of the input counters: a press is a counter of exactly 1 (the
// first frame an input is down), a hold any count above 0.
#pragma once

#include <cstdint>

#include "core/input.h"

// The menu screens take no input until their scene clock has passed this.
constexpr int32_t INPUT_GATE = 30;

inline bool UpPressed(int32_t slot) {
  return g_HeldUp[slot] == 1;
}
inline bool DownPressed(int32_t slot) {
  return g_HeldDown[slot] == 1;
}
inline bool LeftPressed(int32_t slot) {
  return g_HeldLeft[slot] == 1;
}
inline bool RightPressed(int32_t slot) {
  return g_HeldRight[slot] == 1;
}
inline bool ButtonPressed(int32_t slot, int32_t button) {
  return g_HeldButton[button - 1][slot] == 1;
}
inline bool ButtonHeld(int32_t slot, int32_t button) {
  return g_HeldButton[button - 1][slot] > 0;
}
