#include "core/digits.h"

#include "platform/kit.h"

int32_t g_DigitImages[10];
int32_t g_SmallDigitImages[10];

namespace {

constexpr int32_t kLargeAdvance = 12;
constexpr int32_t kSmallAdvance = 9;

}  // namespace

void LoadDigitStrips() {
  LoadImageSheet("Resource\\font00.dat", 10, 10, 1, 11, 16, g_DigitImages);
  LoadImageSheet("Resource\\font00s.dat", 10, 10, 1, 10, 13, g_SmallDigitImages);
}

void ResetDigitStrips() {
  for (int d = 0; d < 10; ++d) g_DigitImages[d] = g_SmallDigitImages[d] = 0;
}

void DrawNumber(int32_t x, int32_t y, int32_t value, bool small) {
  const int32_t* strip = small ? g_SmallDigitImages : g_DigitImages;
  const int32_t advance = small ? kSmallAdvance : kLargeAdvance;
  // A negative value has no digit cell to show; it draws as 0.
  if (value < 0) value = 0;
  // Digits are peeled off by division, last first, so ten-digit values need
  // no power of ten that would overflow.
  do {
    DrawImage(x, y, strip[value % 10], 1);
    x -= advance;
    value /= 10;
  } while (value > 0);
}
