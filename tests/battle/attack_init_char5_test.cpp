// Character 5: the scattering gun, the held charge's follow-ups and the
// growing field.
#include <gtest/gtest.h>

#include "battle/attack_release.h"
#include "battle/attack_spawner.h"
#include "core/angles.h"
#include "platform/kit.h"

namespace {

using CharFiveAttacks = AttackInitTest;

TEST_F(CharFiveAttacks, FromAFixedPlaceAndHeading) {
  // Attacks 2 and 4 start at the source point itself, and attack 5 starts 20 further along y.
  const std::vector<AttackExpect> rows = {
      {2, {{0, 0, 0, 8}}, 8}, {4, {{0, 0, 0, 10}}, 8}, {5, {{0, 20, 0, 1}}, 4},
      {6, {{16, 6, 0, 0}}},   {7, {{0, 0, 0, 0}}},     {8, {{0, 0, 0, 0}}, 8},
  };
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(5); });
}

TEST_F(CharFiveAttacks, TheGunStartsOffToOneSideOutsidePowerUp) {
  struct Case {
    int32_t heading;
    bool powerUp;
    int32_t along;  // the angle its start point lies along
    int32_t spread;
    float push;
  };
  // Outside power-up, the start point lies 16 units off the heading: +16 for headings 0 and 200,
  // -16 for 64 and 128. The spread there is 8 and the push is -1. In power-up, the point lies on
  // the heading, the spread widens to 12 and vx is left alone.
  const Case cases[] = {
      {0, false, 16, 8, -1},    {128, false, 112, 8, -1},         {64, false, 48, 8, -1},
      {200, false, 216, 8, -1}, {0, true, 0, 12, UNTOUCHED_PUSH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " power-up " << c.powerUp);
    Fresh();
    g_PowerUpFrames[1] = c.powerUp ? 1 : 0;
    SeedRandom(3);
    // This replays the gun's first draw. Its heading is heading - spread + draw, wrapped to
    // 0..255.
    const int32_t draw = RandomInt(2 * c.spread);
    SeedRandom(3);
    BattleObject& p = Shooter(5, c.heading);
    const std::vector<int32_t> made = Release(p, 1);
    ASSERT_EQ(made.size(), 1u);
    const BattleObject& shot = g_Shots[made[0]];
    EXPECT_NEAR(shot.x, SOURCE_X + 16 * g_CosTable[c.along] / 256, 1e-3f);
    EXPECT_NEAR(shot.y, SOURCE_Y + 16 * g_SinTable[c.along] / 256 + 6, 1e-3f);
    EXPECT_EQ(shot.heading, (c.heading - c.spread + draw) & 255);
    EXPECT_EQ(shot.speed, 6.5f);
    EXPECT_EQ(shot.hp, 1);
    EXPECT_EQ(p.timer2, 2);
    if (c.push == UNTOUCHED_PUSH) {
      EXPECT_EQ(p.vx, UNTOUCHED_PUSH);
    } else {
      // A push of -1 along the heading makes vx minus the table cosine over 256.
      EXPECT_NEAR(p.vx, c.push * g_CosTable[c.heading] / 256, 1e-6f);
    }
  }
}

TEST_F(CharFiveAttacks, TheShowerScattersTwelveShotsDrawingSpeedHeadingThenOffsets) {
  SeedRandom(21);
  // The draws are replayed in the shower's own order, all for the first shot: speed step, spread,
  // then the x and y offsets.
  const int32_t speedStep = RandomInt(24);
  const int32_t spread = RandomInt(16);
  const int32_t offsetX = RandomInt(16);
  const int32_t offsetY = RandomInt(16);
  SeedRandom(21);
  BattleObject& p = Shooter(5, 40);
  const std::vector<int32_t> made = Release(p, 3);
  ASSERT_EQ(made.size(), 12u);
  const BattleObject& first = g_Shots[made[0]];
  // Speed is 3.5 plus 0.05 per step, so step 24 gives 4.7, the upper bound below.
  EXPECT_FLOAT_EQ(first.speed, 3.5f + 0.05f * static_cast<float>(speedStep));
  EXPECT_EQ(first.heading, 40 - 8 + spread);
  // The first shot sits 16 along heading 40, plus 6 in y, then moves by its offsets less 8, so up
  // to 8 either way.
  EXPECT_NEAR(first.x, SOURCE_X + 16 * g_CosTable[40] / 256 + offsetX - 8, 1e-3f);
  EXPECT_NEAR(first.y, SOURCE_Y + 16 * g_SinTable[40] / 256 + 6 + offsetY - 8, 1e-3f);
  for (int32_t index : made) {
    const BattleObject& shot = g_Shots[index];
    EXPECT_GE(shot.speed, 3.5f);
    EXPECT_LE(shot.speed, 4.7f);
    // Adding 256 before masking keeps the difference non-negative. Every heading must therefore
    // lie in 32 to 48, that is 40 plus or minus 8.
    EXPECT_LE(((shot.heading - 32 + 256) & 255), 16);
    EXPECT_EQ(shot.hp, 1);
  }
  // The shower pushes its shooter 8 back along heading 40.
  EXPECT_NEAR(p.vx, -8 * g_CosTable[40] / 256, 1e-5f);
  EXPECT_NEAR(p.vy, -8 * g_SinTable[40] / 256, 1e-5f);
}

// The held charge fires its follow-ups from the charge shot, in the
// player's direction.
TEST_F(CharFiveAttacks, FollowUpsFlyWhereThePlayerFaces) {
  for (int32_t attack : {2, 4}) {
    SCOPED_TRACE(attack);
    Fresh();
    Shooter(5, 30);
    // The charge shot is built in record 5 for slot 1 with its own heading 100. The follow-ups
    // ignore it and use the player's 30.
    BattleObject& charge = g_Shots[5];
    charge = BattleObject{};
    charge.characterId = 5;
    charge.slot = 1;
    charge.x = 120.0f;
    charge.y = 90.0f;
    charge.heading = 100;
    charge.state = 1;
    const BattleObject& shot = g_Shots[Release(charge, attack).at(0)];
    EXPECT_EQ(shot.heading, 30);
    EXPECT_EQ(shot.x, 120.0f);
    EXPECT_EQ(shot.y, 90.0f);
    // Each follow-up leaves the charge shot's timer2 at 8.
    EXPECT_EQ(charge.timer2, 8);
  }
}

TEST_F(CharFiveAttacks, TheFieldKnocksHardOnlyInItsFirstFrames) {
  for (int32_t timer : {0, 134, 135, 300}) {
    SCOPED_TRACE(timer);
    Fresh();
    BattleObject& p = Shooter(5);
    p.timer = timer;
    const int32_t index = Release(p, 5).at(0);
    // Timers below 135 give knockback 99, and 135 onward give 0; cases 134 and 135 pin the edge.
    EXPECT_EQ(g_ShotHitInfo[index].knockback, timer < 135 ? 99 : 0);
  }
}

TEST_F(CharFiveAttacks, EveryShotCapsTheChargeAt108) {
  for (int32_t charge : {0, 50, 108, 109, 400}) {
    Fresh();
    g_ChargeFrames[1] = charge;
    Release(Shooter(5), 6);
    // Charge is only lowered, to 108, and never raised, so 0, 50 and 108 come back unchanged.
    EXPECT_EQ(g_ChargeFrames[1], charge < 108 ? charge : 108) << charge;
  }
}

}  // namespace
