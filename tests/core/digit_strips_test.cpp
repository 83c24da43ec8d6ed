// The digit strips of the stand-in data, loaded as the game loads them and
// drawn by DrawNumber: each digit's top-left pixel carries its cell's mark,
// so the screen shows which digit landed where.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "core/digits.h"
#include "standin_colors.h"
#include "support/standin_kit.h"

namespace {

class DigitStrips : public StandinKit {
 protected:
  void SetUp() override {
    StandinKit::SetUp();
    LoadDigitStrips();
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

// Every digit of a strip is a cell of the strip's layout: a cut of another
// height keeps every mark where it was.
void ExpectCellsOf(const char* gamePath, const int32_t* strip) {
  const standin::Entry* sheet = standin::PictureEntry(gamePath);
  ASSERT_NE(sheet, nullptr) << gamePath;
  for (int digit = 0; digit < 10; ++digit) {
    const kit::Image* cell = kit::FindImage(strip[digit]);
    ASSERT_NE(cell, nullptr) << gamePath << " digit " << digit;
    EXPECT_EQ(cell->width, sheet->grid.cellWidth) << gamePath;
    EXPECT_EQ(cell->height, sheet->grid.cellHeight) << gamePath;
  }
}

TEST_F(DigitStrips, DigitsLandRightAlignedOnTheirPosition) {
  ExpectCellsOf("Resource\\font00.dat", g_DigitImages);
  ExpectCellsOf("Resource\\font00s.dat", g_SmallDigitImages);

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
