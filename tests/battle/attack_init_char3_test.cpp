// Character 3: the sweeping bouncer, spreads that widen in power-up, the
// wings, the twins and the drop from above.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "core/angles.h"
#include "platform/kit.h"

namespace {

using CharThreeAttacks = AttackInitTest;

// A bouncer of heading `heading` moved 24 px to its side of the base point.
ShotExpect Bouncer(int32_t heading, bool leftOfHeading) {
  // For heading 250 on the left, side is (250 + 96) & 255 = 90. The angle tables are scaled by
  // 256, hence the division, and the offset is added to the base point 16, 6.
  const int32_t side = (heading + (leftOfHeading ? 96 : 160)) & 255;
  return {16 + 24 * g_CosTable[side] / 256, 6 + 24 * g_SinTable[side] / 256, heading, 7.5f};
}

std::vector<ShotExpect> Spread(const std::vector<int32_t>& headings, float speed) {
  std::vector<ShotExpect> shots;
  // Every shot of a spread starts at the base point 16, 6; only the heading differs.
  for (int32_t h : headings) shots.push_back({16, 6, h, speed});
  return shots;
}

TEST_F(CharThreeAttacks, FromAFixedPlaceAndHeading) {
  // Attack 4's four shots are mirrored pairs 58 and 42 units either side of 0, with 198 and 214
  // wrapped. Attack 5 fires straight ahead and straight back.
  const std::vector<AttackExpect> rows = {
      {1, {{16, 6, 252, 6.5f}}, 2},
      {2, Spread({244, 12}, 4.5f), 8},
      {3, {Bouncer(250, true), Bouncer(6, false)}, 3},
      {4, Spread({198, 58, 214, 42}, 4.5f), 9, UNTOUCHED_PUSH * 0.4f},
      {5, Spread({128, 0}, 4.5f), 4},
  };
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(3); });
}

TEST_F(CharThreeAttacks, InPowerUpTheSpreadsWiden) {
  // In power-up, attack 4 adds pairs at 90 and 74 ahead of the same 58 and 42, and attack 3
  // doubles to four bouncers.
  const std::vector<AttackExpect> rows = {
      {1, Spread({248, 250}, 6.5f), 2},
      {2, Spread({36, 220, 12, 244}, 4.5f), 8},
      {3, {Bouncer(15, false), Bouncer(244, true), Bouncer(9, false), Bouncer(250, true)}, 3},
      {4, Spread({166, 90, 182, 74, 198, 58, 214, 42}, 4.5f), 9, UNTOUCHED_PUSH * 0.5f},
  };
  CheckTable(rows, [this]() -> BattleObject& {
    g_PowerUpFrames[1] = 1;
    return Shooter(3);
  });
}

TEST_F(CharThreeAttacks, SuccessiveReleasesSweepTheBouncer) {
  struct Case {
    int16_t releases;
    bool powerUp;
    std::vector<int32_t> headings;
  };
  const Case cases[] = {
      {4, false, {8}},  // the fifth release flies at h + 8
      {1, false, {255}},
      {2, true, {254, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "releases " << c.releases << " power-up " << c.powerUp);
    Fresh();
    g_AttackReleaseCount[1] = c.releases;
    g_PowerUpFrames[1] = c.powerUp ? 1 : 0;
    std::vector<int32_t> headings;
    for (int32_t index : Release(Shooter(3), 1)) {
      headings.push_back(g_Shots[index].heading);
      // Every bouncer from attack 1 carries hp 1, while attack 3's bouncers carry 3.
      EXPECT_EQ(g_Shots[index].hp, 1);
    }
    // Release count 1 gives 255, one unit below 0. In power-up, count 2 gives two shots, at 254
    // and 0.
    EXPECT_EQ(headings, c.headings);
  }
}

TEST_F(CharThreeAttacks, BouncersCarryABounceBudgetOfThree) {
  for (int32_t index : Release(Shooter(3), 3)) EXPECT_EQ(g_Shots[index].hp, 3);
}

TEST_F(CharThreeAttacks, TheTwinsTurnWithTheAttackTimer) {
  BattleObject& p = Shooter(3, 10);
  p.timer = 100;
  const std::vector<int32_t> made = Release(p, 5);
  ASSERT_EQ(made.size(), 2u);
  // Heading 10 plus twice the timer, 200, gives 210 for the second twin. The first is a half turn
  // further: (10 + 128 + 200) & 255 = 82.
  EXPECT_EQ(g_Shots[made[0]].heading, (10 + 128 + 200) & 255);
  EXPECT_EQ(g_Shots[made[1]].heading, 10 + 200);
}

TEST_F(CharThreeAttacks, TheDropFallsFromAboveInOneOfEightDirections) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Fresh();
    SeedRandom(seed);
    // Direction is drawn before the bounce budget. RandomInt(7) times 32 steps by eighths of a
    // turn, whatever the shooter's heading of 40.
    const int32_t direction = RandomInt(7);
    const int32_t budget = RandomInt(7);
    SeedRandom(seed);
    BattleObject& p = Shooter(3, 40);
    const BattleObject& shot = g_Shots[Release(p, 6).at(0)];
    EXPECT_EQ(shot.heading, direction * 32);
    EXPECT_EQ(shot.hp, budget);
    EXPECT_EQ(shot.speed, 0.0f);
    // The drop starts at z -512 with no ground speed and vz 12, and the shooter's timer2 is set to
    // 1.
    EXPECT_EQ(shot.z, -512.0f);
    EXPECT_EQ(shot.vz, 12.0f);
    EXPECT_EQ(p.timer2, 1);
  }
}

}  // namespace
