/*
 * Checks the integer angle helpers and their lookup tables. Angles use 256 steps to a full turn
 * with y growing downward, so +x is 0, +y is 64, -x is 128 and -y is 192. GetAngleBetween reads
 * g_AtanTable, which is why SetUp rebuilds every table before each test. Further cases cover
 * distance squared capping at INT32_MAX, sine and cosine tables scaled to 256, and angles that
 * wrap into 0..255 for lookups.
 */
#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

class AnglesTest : public ::testing::Test {
 protected:
  // Rebuilt for each test, so tests don't depend on each other's order. The octant test also reads
  // g_AtanTable directly.
  void SetUp() override { BuildTrigTables(); }
};

TEST_F(AnglesTest, AngleBetweenPointsMeasuredWithYDown) {
  struct Case {
    int32_t x1, y1, x2, y2, angle;
  };
  // Equal points, as in 5,5 to 5,5, give 0 rather than an error. The last case moves 10 to the
  // left of a non-zero origin, so only the difference counts.
  const Case cases[] = {
      {0, 0, 10, 0, 0},     {0, 0, 0, 10, 64},        {0, 0, -10, 0, 128}, {0, 0, 0, -10, 192},
      {0, 0, 10, 10, 32},   {5, 5, 5, 5, 0},          {0, 0, -10, 10, 96}, {0, 0, -10, -10, 160},
      {0, 0, 10, -10, 224}, {100, 100, 90, 100, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetAngleBetween(c.x1, c.y1, c.x2, c.y2), c.angle)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(AnglesTest, EveryOctantFollowsItsBaseAndSign) {
  // dx 100, dy 30: t = atan table at 30 * 512 / 100 = 153.
  const int32_t t = g_AtanTable[153];
  struct Case {
    int32_t dx, dy, angle;
  };
  const Case cases[] = {
      {100, 30, t},      {-100, 30, 128 - t}, {100, -30, 256 - t}, {-100, -30, 128 + t},
      {30, 100, 64 - t}, {-30, 100, 64 + t},  {30, -100, 192 + t}, {-30, -100, 192 - t},
  };
  for (const Case& c : cases) {
    // The & 255 folds a result of 256 back to 0, for a t of 0.
    EXPECT_EQ(GetAngleBetween(0, 0, c.dx, c.dy), c.angle & 255) << c.dx << "," << c.dy;
  }
}

TEST_F(AnglesTest, FarAwayPointsStayInRange) {
  struct Case {
    int32_t x1, y1, x2, y2, angle;
  };
  // The spans of the first three cases don't fit in int32_t, yet each result is a plain compass
  // step. The last case shows that scaling both offsets by 10000 keeps the angle of 500,400.
  const Case cases[] = {
      {INT32_MIN, 0, INT32_MAX, 0, 0},
      {0, INT32_MIN, 0, INT32_MAX, 64},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 160},
      {0, 0, 5000000, 4000000, GetAngleBetween(0, 0, 500, 400)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetAngleBetween(c.x1, c.y1, c.x2, c.y2), c.angle);
  }
}

TEST_F(AnglesTest, DistanceSquaredSaturatesForFarPoints) {
  struct Case {
    int32_t x1, y1, x2, y2, distance;
  };
  // 46340 squared is 2147395600, which still fits. Adding 1000 on y, or using 46341, goes past
  // INT32_MAX, and the result is capped there rather than wrapping.
  const Case cases[] = {
      {0, 0, 3, 4, 25},
      {-3, -4, 0, 0, 25},
      {0, 0, 46340, 0, 2147395600},
      {0, 0, 46340, 1000, INT32_MAX},
      {0, 0, 46341, 0, INT32_MAX},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetDistanceSquared(c.x1, c.y1, c.x2, c.y2), c.distance);
  }
}

TEST_F(AnglesTest, TableEntriesAtTheQuarterTurns) {
  EXPECT_EQ(g_CosTable[0], 256.0f);
  EXPECT_EQ(g_SinTable[0], 0.0f);
  // The sine table holds the negated sine: entry 64 is -256, matching y growing downward. So entry
  // 0 is negative zero, which equals 0 but keeps its sign bit.
  EXPECT_TRUE(std::signbit(g_SinTable[0]));
  EXPECT_EQ(g_SinTable[64], -256.0f);
  EXPECT_EQ(g_CosTable[128], -256.0f);
  EXPECT_EQ(g_SinTable[192], 256.0f);
  // The step's pi of 3.141592 leaves these slightly off zero.
  EXPECT_NEAR(g_CosTable[64], 0.0000837f, 0.000005f);
  EXPECT_NEAR(g_CosTable[192], -0.000251f, 0.000005f);
  EXPECT_NEAR(g_SinTable[128], -0.000167f, 0.000005f);
  // 181.0193 is 256 times the square root of one half, the eighth-turn value.
  EXPECT_NEAR(g_CosTable[32], 181.0193f, 0.001f);
  EXPECT_NEAR(g_SinTable[32], -181.0193f, 0.001f);
}

TEST_F(AnglesTest, ArctangentTableSteps) {
  // The table has 513 entries, 0 to 512. Its last entry, 32, is an eighth of a turn, where dy
  // equals dx. The steps checked pin where each value changes.
  EXPECT_EQ(g_AtanTable[0], 0);
  EXPECT_EQ(g_AtanTable[12], 0);
  EXPECT_EQ(g_AtanTable[13], 1);
  EXPECT_EQ(g_AtanTable[128], 9);
  EXPECT_EQ(g_AtanTable[129], 10);
  EXPECT_EQ(g_AtanTable[273], 19);
  EXPECT_EQ(g_AtanTable[274], 20);
  EXPECT_EQ(g_AtanTable[511], 31);
  EXPECT_EQ(g_AtanTable[512], 32);
  // Checks that the table never decreases, so a larger ratio never gives a smaller angle.
  for (int i = 1; i <= 512; ++i) ASSERT_GE(g_AtanTable[i], g_AtanTable[i - 1]) << i;
}

TEST_F(AnglesTest, LookUpsByNegativeAngleWrap) {
  struct Case {
    int32_t angle, entry;
  };
  // Lookups keep the low eight bits: -1 gives 255, 300 gives 44, and INT32_MIN gives 0, with no
  // out-of-range index.
  const Case cases[] = {{-1, 255}, {-8, 248}, {-256, 0}, {256, 0}, {300, 44}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(WrapAngle(c.angle), c.entry);
    EXPECT_EQ(SinAt(c.angle), g_SinTable[c.entry]);
    EXPECT_EQ(CosAt(c.angle), g_CosTable[c.entry]);
  }
}

}  // namespace
