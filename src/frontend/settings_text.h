// What the options and the button settings write alike: the amount their
// unlit text is drawn at, the Back row's label and the full-width digits.
#pragma once

#include <cstdint>

#include "core/shift_jis.h"

constexpr int32_t SETTINGS_TEXT_ALPHA = 224;

inline constexpr auto kSettingsBackLabel = ToShiftJis("戻ル");

inline constexpr ShiftJisText<4> kFullWidthDigits[] = {
    ToShiftJis("０"), ToShiftJis("１"), ToShiftJis("２"), ToShiftJis("３"), ToShiftJis("４"),
    ToShiftJis("５"), ToShiftJis("６"), ToShiftJis("７"), ToShiftJis("８"), ToShiftJis("９"),
};

// The full-width digit of n, 0-9.
constexpr const char* FullWidthDigit(int32_t n) {
  return kFullWidthDigits[n].c_str();
}
