// Character 8: dashes, the swarm that steers to a point, the cross, the
// circling pair and the ring.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "core/angles.h"
#include "platform/kit.h"

namespace {

using CharEightAttacks = AttackInitTest;

std::vector<ShotExpect> Ring() {
  std::vector<ShotExpect> shots;
  for (int32_t k = 0; k < 16; ++k) shots.push_back({0, 0, (256 - 16 * k) & 255, 1});
  return shots;
}

// A steering point read back as the shot update reads it.
struct Point {
  int32_t x, y;
};
Point Unpack(int32_t packed) {
  return {packed / 1000 - 320, packed % 1000 - 280};
}

TEST_F(CharEightAttacks, FromAFixedPlaceAndHeading) {
  const std::vector<AttackExpect> rows = {
      {1, {{16, 6, 0, 2}}, 12, -3},
      {2, {{16, 6, 0, 0.1f}}, 2, 15},
      {4, {{16, 6, 0, 0.1f}}, 2, 15},
      {5, {{0, 56, 192, 30}, {-50, 6, 128, 30}, {0, -44, 64, 30}, {50, 6, 0, 30}}, 4},
      {6, {{0, 0, 0, 28}}},
      {7, {{0, 0, 192, 0}, {0, 0, 64, 0}}},
      // The charge dash's shot: still and facing the player's way, whatever
      // speed and heading its record kept from an earlier shot.
      {8, {{16, 6, 0, 0}}},
      {9, {{0, 0, 0, 3}}},
      {10, Ring(), 1},
  };
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(8); });
}

TEST_F(CharEightAttacks, TheSwarmLeavesFromBehindAndSteersToAPointAhead) {
  SeedRandom(11);
  int32_t speedSteps[4];
  int32_t jitters[4];
  for (int i = 0; i < 4; ++i) {
    speedSteps[i] = RandomInt(6);
    jitters[i] = RandomInt(8);
  }
  SeedRandom(11);
  BattleObject& p = Shooter(8);
  const std::vector<int32_t> made = Release(p, 3);
  ASSERT_EQ(made.size(), 4u);
  const int32_t sides[] = {-120, 120, -96, 96};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const BattleObject& shot = g_Shots[made[i]];
    EXPECT_EQ(shot.x, SOURCE_X - 16);
    EXPECT_EQ(shot.y, SOURCE_Y + 6);
    EXPECT_FLOAT_EQ(shot.speed, 2.8f + 0.1f * static_cast<float>(speedSteps[i]));
    EXPECT_EQ(shot.heading, (sides[i] + jitters[i] - 2) & 255);
    const Point target = Unpack(shot.timer2);
    EXPECT_EQ(target.x, 524);  // 240 px ahead of the start
    EXPECT_EQ(target.y, 206);
  }
  EXPECT_EQ(p.timer2, 8);
  EXPECT_FLOAT_EQ(p.vx, -4);
}

TEST_F(CharEightAttacks, TheSwarmsTargetReadsBackInEveryDirection) {
  // Near the arena's corners, the point 240 px ahead lies off the screen.
  struct Case {
    float x, y;
    int32_t heading;
  };
  const Case cases[] = {{40, 40, 64}, {600, 440, 192}, {40, 440, 128}, {600, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Fresh();
    BattleObject& p = Shooter(8, c.heading);
    p.x = c.x;
    p.y = c.y;
    const BattleObject& shot = g_Shots[Release(p, 3).at(0)];
    const Point target = Unpack(shot.timer2);
    EXPECT_NEAR(target.x, shot.x + 240 * g_CosTable[c.heading] / 256, 1.0f);
    EXPECT_NEAR(target.y, shot.y + 240 * g_SinTable[c.heading] / 256, 1.0f);
  }
}

TEST_F(CharEightAttacks, TheCirclingPairKeepsItsStartPoint) {
  BattleObject& p = Shooter(8);
  p.x = 123.75f;
  p.y = 45.5f;
  for (int32_t index : Release(p, 7)) {
    const Point centre = Unpack(g_Shots[index].timer2);
    EXPECT_EQ(centre.x, 123);
    EXPECT_EQ(centre.y, 45);
  }
}

}  // namespace
