#include "core/digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/kit.h"
#include "support/game_fixture.h"

namespace {

class DigitsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartKitForTest();
    InstallDigitStrips();
  }

  // The digits found on the back buffer from x leftwards, first digit first,
  // stopping at the first cell without one.
  static std::string DigitsLeftOf(int x, int y, int advance) {
    std::string digits;
    for (; x >= 0; x -= advance) {
      const int d = DigitAt(x + 1, y + 1);
      if (d < 0) break;
      digits.insert(digits.begin(), static_cast<char>('0' + d));
    }
    return digits;
  }
};

TEST_F(DigitsTest, DrawsRightAlignedFromTheLastDigit) {
  struct Case {
    int32_t value;
    bool small;
    std::string shown;
  };
  const Case cases[] = {
      {0, false, "0"},
      {7, true, "7"},
      {60, true, "60"},
      {345, false, "345"},
      {999999999, false, "999999999"},
      // Outside the supported range: ten digits draw in full, negatives as 0.
      {1000000000, false, "1000000000"},
      {INT32_MAX, true, "2147483647"},
      {-5, false, "0"},
      {INT32_MIN, true, "0"},
  };
  for (const Case& c : cases) {
    ClearDrawTarget();
    DrawNumber(620, 100, c.value, c.small);
    EXPECT_EQ(DigitsLeftOf(620, 100, c.small ? 9 : 12), c.shown) << c.value;
  }
}

TEST_F(DigitsTest, NineDigitsReachNinetySixPixelsLeft) {
  ClearDrawTarget();
  DrawNumber(300, 50, 999999999, false);
  EXPECT_EQ(DigitAt(300 - 96, 50), 9);
  EXPECT_EQ(DigitAt(300 - 96 + 10, 50 + 15), 9);
  EXPECT_EQ(BackBufferPixel(300 - 97, 50) & 0xFFFFFF, 0u);
  EXPECT_EQ(BackBufferPixel(300 + 11, 50) & 0xFFFFFF, 0u);
}

}  // namespace
