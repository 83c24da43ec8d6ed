// The slide after a hit and the knockdown: stagger, decay, flight, landing,
// lying and getting up.
#include "battle/hit_reactions.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/loop_state.h"

namespace {

class HitReactionTest : public BattleTest {
 protected:
  // Knocked() puts player 0 at (300, 200) in the given state with its timer, speed and knock
  // angle.
  BattleObject& Knocked(int32_t state, int32_t timer, float speed, int32_t angle) {
    StartFight();
    BattleObject& p = Player(0);
    p.state = state;
    p.timer = timer;
    p.speed = speed;
    p.knockAngle = angle;
    p.x = 300.0f;
    p.y = 200.0f;
    return p;
  }
};

// With timer 16, updates 1 to 4 hold still. Updates 5 to 16 multiply speed by 0.91 and move by it,
// down to 3 × 0.91¹² ≈ 0.967. Update 17 returns the player to idle.
TEST_F(HitReactionTest, ASlideStaggersFourUpdatesThenSlidesUntilItsSpeedDecays) {
  BattleObject& p = Knocked(STATE_HIT_SLIDE, 16, 3.0f, 0);
  float speed = 3.0f;
  for (int update = 1; update <= 17; ++update) {
    SCOPED_TRACE(update);
    const float x = p.x;
    UpdateHitSlide(p, 0);
    EXPECT_EQ(p.hitCooldown, 2);
    if (update <= 4) {
      EXPECT_EQ(p.x, x);
      EXPECT_EQ(p.speed, 3.0f);
    } else if (update < 17) {
      speed *= 0.91f;
      EXPECT_EQ(p.speed, speed);
      // While the decayed speed is below 1, the slide stops moving but keeps its speed.
      EXPECT_EQ(p.vx, speed < 1.0f ? 0.0f : speed);
      EXPECT_EQ(p.x, x + p.vx);
    }
    EXPECT_EQ(p.state, update < 17 ? STATE_HIT_SLIDE : STATE_IDLE);
  }
  EXPECT_NEAR(p.speed, 0.967f, 0.001f);
  EXPECT_EQ(p.timer, 0);
}

TEST_F(HitReactionTest, AFastSlideMovesAtTenWhileItsStoredSpeedDecaysFromItsOwnValue) {
  // Angle 64 slides straight up. The stored speed decays from 20 to 18.2 while the movement is
  // capped at 10.
  BattleObject& p = Knocked(STATE_HIT_SLIDE, 11, 20.0f, 64);
  UpdateHitSlide(p, 0);
  EXPECT_EQ(p.speed, 20.0f * 0.91f);
  EXPECT_EQ(p.vy, -10.0f);
  EXPECT_EQ(p.vx, 0.0f) << "the tiny cosine of a quarter turn is cleared";
  EXPECT_EQ(p.y, 190.0f);
  EXPECT_EQ(p.hitCooldown, 0) << "only the first update sets the cooldown";
}

TEST_F(HitReactionTest, AKnockdownRisesLandsAfterThirtyTwoUpdatesAndLiesForSixtyFour) {
  // Angle 128 flies left. The frozen update 3 is left out of timer2, so on landing timer2 is 31.
  BattleObject& p = Knocked(STATE_KNOCKDOWN, 64, 6.0f, 128);
  p.vz = -3.0f;
  g_SkipMapCollision[0] = 1;
  int landedAt = 0;
  int skipClearedAt = 0;
  int topAt = 0;
  int update = 0;
  while (p.state == STATE_KNOCKDOWN && update < 200) {
    ++update;
    g_FreezeTimer = update == 3 ? 1 : 0;  // a frozen update is not an airborne one
    // The player counts as airborne while z is 8 or less, so landing shows as z crossing above 8.
    const bool airborne = p.z <= 8.0f;
    UpdateKnockdown(p, 0);
    EXPECT_TRUE(p.hitCooldown == 1000 || p.state == STATE_IDLE);
    if (airborne && p.z > 8.0f) {
      landedAt = update;
      EXPECT_EQ(p.speed, 0.0f);
      EXPECT_EQ(p.timer2, update - 1);
    }
    if (airborne && p.vz >= 0.0f && topAt == 0) topAt = update;
    if (skipClearedAt == 0 && g_SkipMapCollision[0] == 0) skipClearedAt = update;
  }
  EXPECT_EQ(topAt, 15);
  EXPECT_EQ(skipClearedAt, 10);
  EXPECT_EQ(landedAt, 32);
  EXPECT_EQ(update, 32 + 64);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.timer2, 0);
  EXPECT_EQ(g_InvulnTimer[0], 90);
  EXPECT_EQ(p.hitCooldown, 90);
  EXPECT_LT(p.x, 300.0f - 6.0f * 20.0f) << "it flew left at 6 px per frame";
}

TEST_F(HitReactionTest, APlayerHeldByAShotFliesUpToFourteenAndDoesNotFall) {
  BattleObject& p = Knocked(STATE_KNOCKDOWN, 64, 20.0f, 0);
  p.vz = -3.0f;
  p.z = -5.0f;
  // While a shot holds the player, each update moves x by 14 and leaves z, vz and the state as
  // they are.
  g_AttachedShotFlag[0] = 1;
  for (int i = 0; i < 50; ++i) UpdateKnockdown(p, 0);
  EXPECT_EQ(p.x, 300.0f + 50 * 14.0f);
  EXPECT_EQ(p.z, -5.0f);
  EXPECT_EQ(p.vz, -3.0f);
  EXPECT_EQ(p.state, STATE_KNOCKDOWN);
}

TEST_F(HitReactionTest, ALyingPlayerSettlesAndGetsUpEvenWhenItsTimerRanOut) {
  BattleObject& p = Knocked(STATE_KNOCKDOWN, 3, 0.0f, 0);
  p.z = 8.5f;
  p.vx = 5.0f;
  p.vy = 0.05f;
  UpdateKnockdown(p, 0);
  // Lying on the ground (z above 8) scales vx by 0.6 × 5 / 6, so 5 becomes 2.5. A vy below 0.1 is
  // cleared and the timer counts down.
  EXPECT_EQ(p.vx, 5.0f * 0.6f * 5.0f / 6.0f);
  EXPECT_EQ(p.vy, 0.0f);
  EXPECT_EQ(p.timer, 2);
  EXPECT_EQ(p.state, STATE_KNOCKDOWN);

  // With the timer already at 0, the player still gets up, with a hit cooldown of 90.
  p.timer = 0;
  UpdateKnockdown(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.hitCooldown, 90);
}

}  // namespace
