// Characters 1, 6 and 7 share one set of attacks.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "core/loop_state.h"

namespace {

using CharOneAttacks = AttackInitTest;

TEST_F(CharOneAttacks, FromAFixedPlaceAndHeading) {
  // Each row lists shot offsets from the source, heading and speed, then the gap and the push.
  // Attack 4 is a pair at 220 and 36, 36 units either side of heading 0.
  const std::vector<AttackExpect> rows = {
      {1, {{16, 6, 0, 7.5f}}, 6},
      {2, {{16, 6, 0, 5}}, 10},
      {3, {{16, 6, 0, 12}}, 5, -1.5f},
      {4, {{16, 6, 220, 4.5f}, {16, 6, 36, 4.5f}}, 8, -5},
      {5, {{16, 6, 160, 4.5f}}, 8},
      {6, {{0, 0, 0, 0}}},
      {7, {{0, 0, 0, 0}}},
      {8, {{0, 0, 0, 0}}},
  };
  for (int16_t character : {1, 6, 7}) {
    SCOPED_TRACE(testing::Message() << "character " << character);
    CheckTable(rows, [this, character]() -> BattleObject& { return Shooter(character); });
  }
}

TEST_F(CharOneAttacks, TheSpinnerTurnsWithTheAttackAndPicksItsCellFromTheClock) {
  struct Case {
    int32_t attackTimer;
    int32_t sceneClock;
    int32_t heading;
    int32_t cell;
  };
  // Heading is 160 plus 4 per timer frame, wrapped: timer 10 gives 200, 30 gives 280 & 255 = 24,
  // and 2 gives 168. The cell in timer2 comes from the clock: 5 gives 0, while 17, 40 and -1 give
  // 2.
  const Case cases[] = {{0, 5, 160, 0}, {10, 17, 200, 2}, {30, 40, 24, 2}, {2, -1, 168, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.attackTimer << " clock " << c.sceneClock);
    Fresh();
    g_SceneClock = c.sceneClock;
    BattleObject& p = Shooter(1);
    p.timer = c.attackTimer;
    const BattleObject& shot = g_Shots[Release(p, 5).at(0)];
    EXPECT_EQ(shot.heading, c.heading);
    EXPECT_EQ(shot.timer2, c.cell);
  }
}

// The pair sets its gap on each shot, and the power-up shrinks it after
// each; the fighter's gap is that of the last shot.
TEST_F(CharOneAttacks, InPowerUpThePairShrinksTheGapOnEachShot) {
  const auto source = [this]() -> BattleObject& {
    g_PowerUpFrames[1] = 1;
    return Shooter(1);
  };
  // The pair's table gap is 8, so each shot sets 8 and the power-up cuts it to 6 before the next
  // shot sets it again; both read 6.
  EXPECT_EQ(GapsAfterEachShot(source, 4, 2), (std::vector<int32_t>{6, 6}));
}

}  // namespace
