// The digit strips of the stand-in data, drawn by DrawNumber: each digit's
// top-left pixel carries its cell's mark, so the screen shows which digit
// landed where.
#include <gtest/gtest.h>

#include "core/digits.h"
#include "standin_colors.h"
#include "support/standin_kit.h"

namespace {

class DigitStrips : public StandinKit {
 protected:
  void SetUp() override {
    StandinKit::SetUp();
    LoadImageSheet("Resource\\font00.dat", 10, 10, 1, 11, 16, g_DigitImages);
    LoadImageSheet("Resource\\font00s.dat", 10, 10, 1, 10, 13, g_SmallDigitImages);
    SetBlendMode(BLEND_NONE, 255);
    SetDrawTint(255, 255, 255);
    ClearDrawTarget();
  }
};

uint32_t Large(int digit) {
  return standin::CellColor("Resource\\font00.dat", digit);
}
uint32_t Small(int digit) {
  return standin::CellColor("Resource\\font00s.dat", digit);
}

TEST_F(DigitStrips, DigitsLandRightAlignedOnTheirPosition) {
  DrawNumber(320, 465, 60, true);
  EXPECT_EQ(ScreenPixel(320, 465), Small(0));
  EXPECT_EQ(ScreenPixel(311, 465), Small(6));
  EXPECT_EQ(ScreenPixel(302, 465), 0u);

  DrawNumber(320, 20, 345, false);
  EXPECT_EQ(ScreenPixel(320, 20), Large(5));
  EXPECT_EQ(ScreenPixel(308, 20), Large(4));
  EXPECT_EQ(ScreenPixel(296, 20), Large(3));

  DrawNumber(200, 100, 999999999, false);
  EXPECT_EQ(ScreenPixel(200 - 96, 100), Large(9));
  EXPECT_EQ(ScreenPixel(200 - 108, 100), 0u);
}

}  // namespace
