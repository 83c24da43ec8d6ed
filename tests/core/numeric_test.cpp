/*
 * TruncToInt drops the fraction toward zero when the result fits in int32_t. Any value outside
 * that range, and also infinities and NaN from either double or float, gives INT32_MIN instead.
 */
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(TruncToIntTest, TruncatesTowardZeroAndGivesOneValueOutsideTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int32_t expected;
  };
  // -2147483648.9 truncates to -2147483648, which still fits, but 2147483648.0 is one past the top
  // and so becomes INT32_MIN.
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-0.5, 0},
      {2147483647.0, INT32_MAX},
      {2147483647.9, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {1e20, INT32_MIN},
      {inf, INT32_MIN},
      {-inf, INT32_MIN},
      {nan, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
  EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(TruncToInt(-37.75f), -37);
}

}  // namespace
