// Number conversions the whole game shares.
#pragma once

#include <cstdint>

// Float to int32 truncating toward zero. NaN and values outside the int32
// range give INT32_MIN, the value the processor's own conversion gives, so
// a runaway object behaves the same on every build instead of being
// undefined.
inline int32_t TruncToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}
