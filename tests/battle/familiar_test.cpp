// Character 4's familiar: following with its speed by distance, waiting
// while the master skills or holds button 4, and the launch with its burst.
#include "battle/familiar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/arena_map.h"
#include "battle/battle_fixture.h"
#include "core/attack_tables.h"
#include "core/story_state.h"

namespace {

// Familiar() sets up player 0 as a character-4 master with a constant attack table and returns its
// familiar, g_Familiars[0], in state 1 (following) at the given point.
class FamiliarTest : public BattleTest {
 protected:
  // A character-4 master at (300, 240) facing right: the point the familiar
  // follows is (276, 240).
  BattleObject& Familiar(float x, float y) {
    // Each call resets the battle before starting the fight, so a case in a loop begins from a
    // fresh battle instead of the previous case's familiar.
    ResetBattle();
    StartFight();
    BattleObject& master = Player(0);
    master.characterId = 4;
    master.x = 300.0f;
    master.y = 240.0f;
    master.heading = 0;
    g_AttackTables[0] = ConstantAttackTable(4);
    BattleObject& familiar = g_Familiars[0];
    familiar.state = 1;
    familiar.x = x;
    familiar.y = y;
    return familiar;
  }
};

TEST_F(FamiliarTest, AFarFamiliarSpeedsUpToNineAndANearOneSlowsToThreeAndAHalf) {
  struct Case {
    float distance;
    float speed;
    float after;
  };
  // Each case gives the distance left of the follow point, the starting speed, and the speed after
  // one update. Past 160 px the speed rises by 0.15 and is capped at 9 (8.9 to 9.0). At 160 px or
  // less it falls by 0.15 and is floored at 3.5 (3.6 to 3.5, and 0 up to 3.5).
  const Case cases[] = {
      {161, 5.0f, 5.15f}, {161, 8.9f, 9.0f}, {160, 5.0f, 4.85f}, {160, 3.6f, 3.5f}, {0, 0.0f, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " px at speed " << c.speed);
    BattleObject& familiar = Familiar(276.0f - c.distance, 240.0f);
    familiar.speed = c.speed;
    familiar.drawClass = 1;  // as the draw list leaves it
    UpdateFamiliarFollow(familiar, 0);
    EXPECT_FLOAT_EQ(familiar.speed, c.after);
    EXPECT_EQ(familiar.drawClass, 9999);
    EXPECT_EQ(familiar.characterId, 4);
    // At distance 0 there is no direction to check, so only the speed is tested.
    if (c.distance == 0.0f) continue;
    // Along the angle to the point (about straight right), eased 12 : 3 when
    // far and 12 : 1 when near.
    const float weight = c.distance > 160.0f ? 3.0f : 1.0f;
    // With vx starting at 0, the new vx is weight × speed / (12 + weight). For example, 161 px at
    // 5.0 gives 3 × 5.15 / 15 ≈ 1.03. The position then moves by that new vx in the same update.
    EXPECT_NEAR(familiar.vx, weight * c.after / (12.0f + weight), 0.01f);
    EXPECT_NEAR(familiar.x, 276.0f - c.distance + familiar.vx, 1e-4);
  }
}

TEST_F(FamiliarTest, ItWaitsWhileTheMasterHoldsOrSkillsUnlessItStandsInABlock) {
  struct Case {
    const char* name;
    uint8_t hold;
    int32_t state;
    bool block;
    bool waits;
  };
  const Case cases[] = {
      {"holding button 4", 1, STATE_WALK, false, true},
      {"skilling", 0, STATE_SKILL, false, true},
      {"holding, in a block", 1, STATE_IDLE, true, false},
      {"walking", 0, STATE_WALK, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& familiar = Familiar(100.0f, 240.0f);
    Player(0).holdFlag = c.hold;
    Player(0).state = c.state;
    // Marks the map cell at row 7, column 3 as a block for the case where the familiar stands in
    // one.
    if (c.block) g_MapCells[7 * MAP_COLUMNS + 3] = 1;
    familiar.vx = 3.0f;
    familiar.speed = 5.0f;
    UpdateFamiliarFollow(familiar, 0);
    // A waiting familiar only eases vx toward 0: 3 × 12 / 15 = 2.4. A moving one is 176 px off, so
    // its speed becomes 5.15 with weight 3: (12 × 3 + 3 × 5.15) / 15 ≈ 3.43.
    EXPECT_NEAR(familiar.vx, c.waits ? 3.0f * 12.0f / 15.0f : (36.0f + 5.15f * 3.0f) / 15.0f,
                0.01f);
  }
}

TEST_F(FamiliarTest, NothingMovesItDuringAStorySequence) {
  BattleObject& familiar = Familiar(100.0f, 240.0f);
  // With story mode on in phase 3, the update leaves the position and timer alone even though vx
  // is 2.
  g_StoryMode = 1;
  g_StoryPhase = 3;
  familiar.vx = 2.0f;
  UpdateFamiliarFollow(familiar, 0);
  EXPECT_EQ(familiar.x, 100.0f);
  EXPECT_EQ(familiar.timer, 0);
}

TEST_F(FamiliarTest, ALaunchFliesAbout160PxFiringFromTimer79DownTo64) {
  struct Case {
    const char* name;
    int32_t powerUp;
    float gauge;
    int32_t shots;
  };
  // Each shot costs 10 gauge. A full gauge gives 16 shots and a power-up doubles them to 32. A
  // gauge of 25 pays for only 2.
  const Case cases[] = {
      {"full gauge", 0, 700, 16},
      {"power-up", 500, 700, 32},
      {"gauge for two", 0, 25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& familiar = Familiar(300.0f, 200.0f);
    BattleObject& master = Player(0);
    master.heading = 64;
    master.gauge = c.gauge;
    g_PowerUpFrames[0] = c.powerUp;
    familiar.state = 2;
    familiar.timer = 0;
    int32_t firstShotAt = 0;
    for (int update = 1; update <= 119; ++update) {
      UpdateFamiliarLaunch(familiar, 0);
      // The first shot is recorded as the timer after that update plus one, which is expected to
      // be 79.
      if (firstShotAt == 0 && ShotsOfAttack(3) > 0) firstShotAt = familiar.timer + 1;
      ASSERT_EQ(familiar.state, 2) << "update " << update;
    }
    EXPECT_EQ(firstShotAt, 79);
    EXPECT_EQ(ShotsOfAttack(3), c.shots);
    EXPECT_EQ(master.gauge, c.gauge - 10.0f * static_cast<float>(c.shots));
    EXPECT_NEAR(familiar.x, 300.0f, 1e-3);
    EXPECT_NEAR(200.0f - familiar.y, 159.0f, 1.0f);
    EXPECT_EQ(familiar.vy, 0.0f) << "slower than 0.1 stops";
    // The launch stays in state 2 for 119 updates, and the 120th returns the familiar to
    // following.
    UpdateFamiliarLaunch(familiar, 0);
    EXPECT_EQ(familiar.state, 1);
  }
}

}  // namespace
