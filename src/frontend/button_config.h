// The button settings: four columns, one per input slot, each with its own
// cursor; a pad button held on a game-button row is given to that game button
// at once. The Back row saves the key configuration and returns to the
// options.
#pragma once

#include <cstdint>

#include "core/input.h"

constexpr int32_t BUTTON_CONFIG_ROWS = 6;
constexpr int32_t BUTTON_CONFIG_ROW_BACK = 5;

// Per slot, the row its column's cursor is on: 0-4 the game buttons, 5 Back.
extern int32_t g_ButtonConfigCursor[INPUT_SLOTS];

void RunButtonConfigScene();

// The full-width digit of the pad button a mask names ("１" for 0x10 up to
// "９" for 0x1000). A mask that names no single pad button of those, as a key
// file written elsewhere may hold, shows "？".
const char* PadButtonText(int32_t mask);
