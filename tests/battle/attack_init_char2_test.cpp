// Character 2: streams, a spread and the ring.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "core/loop_state.h"

namespace {

using CharTwoAttacks = AttackInitTest;

std::vector<ShotExpect> Ring() {
  std::vector<ShotExpect> shots;
  // Sixteen shots 16 units apart: k = 1 gives 240 and k = 15 gives 16, and the & 255 turns k = 0's
  // 256 into 0.
  for (int32_t k = 0; k < 16; ++k) shots.push_back({0, 0, (256 - 16 * k) & 255, 6});
  return shots;
}

TEST_F(CharTwoAttacks, FromAFixedPlaceAndHeading) {
  const std::vector<AttackExpect> rows = {
      {1, {{16, 6, 0, 24}}, 1},
      {2, {{16, 6, 0, 2}}, 8, -5},
      {3, {{16, 6, 0, 28}}, 1, -1},
      {4, {{16, 6, 0, 1.5f}}, 1, -8},
      {5, {{16, 6, 4, 24}, {16, 6, 0, 24}, {16, 6, 252, 24}}, 2},
      {6, {{16, 6, 0, 10}}},
      {7, {{0, 0, 0, 0}}},
      {8, {{0, 0, 0, 0}}},
      {9, Ring(), 2},
  };
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(2); });
}

TEST_F(CharTwoAttacks, TheRingShakesSlowsAndFlashesOnce) {
  const auto source = [this]() -> BattleObject& {
    g_PowerUpFrames[1] = 100;  // character 2's gap is not shortened in power-up
    return Shooter(2);
  };
  // The ring's gap stays 2 on every shot even with the power-up on. After all sixteen shots, the
  // shake, slow-motion and flash values are those of one ring, not sixteen stacked.
  EXPECT_EQ(GapsAfterEachShot(source, 9, 16), std::vector<int32_t>(16, 2));
  EXPECT_EQ(g_ScreenShake, 20);
  EXPECT_EQ(g_SlowMotionFrames, 12);
  EXPECT_EQ(g_FlashTimer, 8);
  EXPECT_EQ(g_FlashLength, 8);
}

}  // namespace
