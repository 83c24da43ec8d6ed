// The arena hazards' attacks, fired for slot 4.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "battle/attack_spawner.h"
#include "core/selection_state.h"

namespace {

using HazardAttacks = AttackInitTest;

TEST_F(HazardAttacks, FromAFixedPlaceAndHeading) {
  const std::vector<AttackExpect> rows = {
      {1, {{0, 0, 0, 0}}},
      {2, {{0, 0, 0, 0}}},
      // Even volley: 519, 455, 183, 119.
      {3, {{219, 6, 192, 0}, {155, 6, 192, 0}, {-117, 6, 192, 0}, {-181, 6, 192, 0}}},
      {4, {{12, 6, 0, 0}}},
      {5, {{0, 20, 0, 1}}, 4},
      {6, {{16, 6, 0, 0}}},
      {7, {{16, 6, 0, 0}}},
      {8, {{0, 0, 0, 0}}, 8},
  };
  CheckTable(rows, [this]() -> BattleObject& { return Hazard(); });
}

// The hazard keeps its volley count in recovery. An even count drops from the right-hand column,
// 519 down to 119, and an odd count from the left; 6 reads as even. Drop timers run 64, 48, 32, 16
// in the order the drops are made.
TEST_F(HazardAttacks, DropsWaitInTurnAndAlternateSidesEachVolley) {
  struct Case {
    int16_t volleys;
    float columns[4];
  };
  const Case cases[] = {
      {0, {519, 455, 183, 119}},
      {1, {119, 183, 455, 519}},
      {6, {519, 455, 183, 119}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volleys);
    Fresh();
    BattleObject& h = Hazard();
    h.recovery = c.volleys;
    const std::vector<int32_t> made = Release(h, 3);
    ASSERT_EQ(made.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g_Shots[made[i]].x, c.columns[i]);
      EXPECT_EQ(g_Shots[made[i]].timer, 64 - 16 * i);
    }
  }
}

// These values replace the table's. Attack 3 hits 48/45 in arena 3 but 26/36 in arenas 0 and 2,
// attack 4 depends on the hazard's state, and attack 5's knockback falls from 99 to 1 between
// hazard timer 134 and 135.
TEST_F(HazardAttacks, HitValuesThatOverrideTheTable) {
  struct Case {
    int32_t attack;
    int32_t arena;
    int32_t hazardState;
    int32_t hazardTimer;
    uint16_t damage, knockback;
  };
  const Case cases[] = {
      {3, 3, 1, 0, 48, 45}, {3, 2, 1, 0, 26, 36},  {3, 0, 1, 0, 26, 36}, {4, 0, 3, 0, 24, 38},
      {4, 0, 2, 0, 8, 12},  {5, 0, 1, 134, 5, 99}, {5, 0, 1, 135, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attack " << c.attack << " arena " << c.arena);
    Fresh();
    g_ArenaId = c.arena;
    BattleObject& h = Hazard();
    h.state = c.hazardState;
    h.timer = c.hazardTimer;
    for (int32_t index : Release(h, c.attack)) {
      EXPECT_EQ(g_ShotHitInfo[index].damage, c.damage);
      EXPECT_EQ(g_ShotHitInfo[index].knockback, c.knockback);
    }
  }
}

// Attack 8 counts only under HAZARD_ATTACK_SLOT, leaves player 0's charge as it was, and moves the
// hazard's gap from 10 to 8.
TEST_F(HazardAttacks, ShotsCountUnderSlotFourAndTouchNoPlayerState) {
  g_ChargeFrames[0] = 50;
  g_PowerUpFrames[0] = 10;
  BattleObject& h = Hazard();
  h.timer2 = 10;
  Release(h, 8);
  EXPECT_EQ(g_ShotsFired[HAZARD_ATTACK_SLOT], 1);
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_ShotsFired[s], 0);
  EXPECT_EQ(g_ChargeFrames[0], 50);
  EXPECT_EQ(h.timer2, 8);
}

}  // namespace
