// The options screen: the nine settings of g_GameConfig in a list of eleven
// rows, the way to the button settings, and the row that saves the options
// and returns to the title.
#pragma once

#include <cstdint>

constexpr int32_t OPTIONS_ROWS = 11;
constexpr int32_t OPTIONS_SETTING_ROWS = 9;
constexpr int32_t OPTIONS_ROW_BGM = 7;
constexpr int32_t OPTIONS_ROW_SE = 8;
constexpr int32_t OPTIONS_ROW_BUTTON_CONFIG = 9;
constexpr int32_t OPTIONS_ROW_BACK = 10;

// The row the cursor is on, 0..10.
extern int32_t g_OptionsCursor;

void RunOptionsScene();

// The value text shown for a setting row (0-8) holding `value`. A value out
// of the row's range, as a damaged settings file may hold, shows the text of
// the nearest value in range; the value itself is left as it is.
const char* OptionValueText(int32_t row, int32_t value);

// The header that the options and the button settings share: font01 cell 12
// and the rule sliding in from the left over the first 60 frames, then the
// title font04 cell 8 at (100, 24). Translucent (the button settings) it
// stays at amount 64.
void DrawSettingsHeader(bool translucent);
