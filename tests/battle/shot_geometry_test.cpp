// The shot geometry: velocity windows, homing and re-aiming, the range and
// box tests, and the cancelling of a slot's shots.
#include "battle/shot_geometry.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/shot_placement.h"
#include "core/angles.h"
#include "core/selection_state.h"

namespace {

class ShotGeometryTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartFight(3);
  }
};

// Puts player slot at the given angle (game convention) and distance from
// (320, 240).
void PlaceAtAngle(int32_t slot, int32_t angle, float distance) {
  Player(slot).x = 320.0f + CosAt(angle) / 256.0f * distance;
  Player(slot).y = 240.0f + SinAt(angle) / 256.0f * distance;
}

TEST_F(ShotGeometryTest, ScalingRunsStrictlyInsideItsAgeWindow) {
  for (int32_t age : {12, 13, 63, 64}) {
    BattleObject& shot = PlaceShot(0, {.age = age});
    shot.vx = 2.0f;
    shot.vy = -1.0f;
    ScaleVelocityDuring(shot, 1.5f, 12, 64);
    const bool inside = age > 12 && age < 64;
    EXPECT_FLOAT_EQ(shot.vx, inside ? 3.0f : 2.0f) << "age " << age;
    EXPECT_FLOAT_EQ(shot.vy, inside ? -1.5f : -1.0f) << "age " << age;
  }
}

TEST_F(ShotGeometryTest, RangeAndBoxTestsTruncateAndExcludeTheEdge) {
  EXPECT_FALSE(IsWithinRadius(0.0f, 0.0f, 3.0f, 4.0f, 5));
  EXPECT_TRUE(IsWithinRadius(0.0f, 0.0f, 3.0f, 3.9f, 5));
  EXPECT_FALSE(IsWithinRadius(32.9f, 0.0f, 0.0f, 0.0f, 32));      // 32 apart after truncation
  EXPECT_TRUE(IsWithinRadius(-0.9f, 0.0f, 31.9f, 0.0f, 32));      // 0 and 31
  EXPECT_FALSE(IsWithinRadius(1e9f, 1e9f, -1e9f, -1e9f, 65535));  // no overflow far away

  EXPECT_FALSE(CheckBoxOverlap(0.0f, 0.0f, 20.0f, 0.0f, 10, 10));  // touching edges
  EXPECT_TRUE(CheckBoxOverlap(0.0f, 0.0f, 19.5f, 0.0f, 10, 10));
  EXPECT_FALSE(CheckBoxOverlap(0.0f, 0.0f, 0.0f, -16.0f, 10, 8));
  EXPECT_TRUE(CheckBoxOverlap(0.0f, 0.0f, 0.0f, -15.5f, 10, 8));
}

// The measured angle grows with y down the screen; turned into the game's
// convention it comes out one step past the heading of the direction: a
// point straight up is at 65, not 64.
TEST_F(ShotGeometryTest, TheAngleBetweenTwoPointsIsOnePastTheirHeading) {
  struct Case {
    float toX, toY;
    int32_t angle;
  };
  const Case cases[] = {
      {330.0f, 240.0f, 1},  {320.0f, 230.0f, 65}, {310.0f, 240.0f, 129}, {320.0f, 250.0f, 193},
      {330.0f, 230.0f, 33}, {320.0f, 240.0f, 1},  {330.9f, 240.9f, 1},   {310.0f, 250.0f, 161},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleFromTo(320.0f, 240.0f, c.toX, c.toY), c.angle) << c.toX << ", " << c.toY;
  }
}

TEST_F(ShotGeometryTest, HomingTakesTheNearestEnemyInsideTheWindowAcrossAngleZero) {
  struct Case {
    int32_t heading;
    int32_t enemyAngle;
    int32_t chosen;
  };
  // Window 64: heading 10 takes an enemy at 250 (16 apart), but heading 250
  // does not take one at 10 (the wrap offset makes it 240 apart).
  const Case cases[] = {{10, 250, 250}, {250, 10, 250}, {100, 160, 160}, {100, 170, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", enemy " << c.enemyAngle);
    ResetBattle();
    StartFight(2);
    BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 30, .heading = c.heading});
    PlaceAtAngle(1, c.enemyAngle, 100.0f);
    const int32_t angle = AngleFromTo(shot.x, shot.y, Player(1).x, Player(1).y);
    ASSERT_NEAR(angle, c.enemyAngle, 3);  // the arctangent table is coarse
    SteerShotToNearestEnemy(shot, 8, 64, 12, 1, 64);
    EXPECT_EQ(shot.heading, c.chosen == c.heading ? c.heading : angle);
  }
}

TEST_F(ShotGeometryTest, OnceAWrapIsFoundItAppliesToTheLaterEnemiesToo) {
  // Heading 10: slot 1 lies across angle 0 (at 250), slot 2 just beside the
  // heading (at 20) and nearer; after the wrap slot 2 reads 246 apart.
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 30, .heading = 10});
  PlaceAtAngle(1, 250, 150.0f);
  PlaceAtAngle(2, 20, 60.0f);
  const int32_t towardSlot1 = AngleFromTo(shot.x, shot.y, Player(1).x, Player(1).y);

  SteerShotToNearestEnemy(shot, 8, 64, 12, 1, 64);

  EXPECT_EQ(shot.heading, towardSlot1);
}

TEST_F(ShotGeometryTest, HomingSkipsItsOwnSideAndTheKnockedOut) {
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 30, .heading = 0});
  PlaceAtAngle(0, 5, 30.0f);  // the shot's own player
  PlaceAtAngle(1, 8, 60.0f);
  Player(1).state = STATE_KO_BURST;
  PlaceAtAngle(2, 250, 200.0f);
  const int32_t towardSlot2 = AngleFromTo(shot.x, shot.y, Player(2).x, Player(2).y);

  SteerShotToNearestEnemy(shot, 8, 64, 12, 1, 64);

  EXPECT_EQ(shot.heading, towardSlot2);

  shot.heading = 0;
  shot.timer = 64;  // outside the window: nothing changes
  SteerShotToNearestEnemy(shot, 8, 64, 12, 1, 64);
  EXPECT_EQ(shot.heading, 0);
}

TEST_F(ShotGeometryTest, HomingBlendsTheVelocityTowardTheNewHeading) {
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 30, .speed = 8.0f});
  shot.vx = 8.0f;
  for (int32_t s = 1; s < 3; ++s) Player(s).state = STATE_GHOST_IDLE;
  PlaceAtAngle(1, 64, 100.0f);
  Player(1).state = STATE_IDLE;

  SteerShotToNearestEnemy(shot, 8, 64, 1, 1, 255);

  const int32_t heading = AngleFromTo(320.0f, 240.0f, Player(1).x, Player(1).y);
  EXPECT_EQ(shot.heading, heading);
  EXPECT_FLOAT_EQ(shot.vx, (8.0f + 8.0f * CosAt(heading) / 256.0f) / 2.0f);
  EXPECT_FLOAT_EQ(shot.vy, 8.0f * SinAt(heading) / 256.0f / 2.0f);
}

// The point packed in timer2 as (x + 320) x 1000 + (y + 280).
int32_t PackedPoint(int32_t x, int32_t y) {
  return (x + 320) * 1000 + (y + 280);
}

TEST_F(ShotGeometryTest, SteeringEasesTowardAPointAlmostAhead) {
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 10, .speed = 40.0f});
  shot.vx = 40.0f;
  shot.timer2 = PackedPoint(620, 240);

  SteerShotTowardPoint(shot, 2, 72, 0, 1, 4);

  // Sixteen parts of the old velocity to one of the wanted.
  const float wanted = 40.0f * CosAt(1) / 256.0f;
  EXPECT_FLOAT_EQ(shot.vx, (16.0f * 40.0f + wanted) / 17.0f);
  EXPECT_EQ(shot.heading, 1);
}

TEST_F(ShotGeometryTest, SteeringTurnsOneStepTowardASideOfThePoint) {
  for (int32_t pointY : {40, 440}) {
    BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 10, .speed = 40.0f});
    shot.vx = 40.0f;
    shot.vy = 0.0f;
    shot.timer2 = PackedPoint(320, pointY);

    SteerShotTowardPoint(shot, 2, 72, 0, 1, 4);

    // One turn step of 4 toward the point: up the screen, or down it.
    EXPECT_FLOAT_EQ(shot.vx, 40.0f * CosAt(4) / 256.0f) << pointY;
    EXPECT_FLOAT_EQ(shot.vy, pointY < 240 ? 40.0f * SinAt(4) / 256.0f : -40.0f * SinAt(4) / 256.0f)
        << pointY;
    EXPECT_EQ(shot.heading, pointY < 240 ? 4 : 254) << pointY;  // from the truncated velocity
  }

  BattleObject& late = PlaceShot(0, {.age = 72, .speed = 40.0f});
  late.vx = 40.0f;
  late.timer2 = PackedPoint(320, 40);
  SteerShotTowardPoint(late, 2, 72, 0, 1, 4);
  EXPECT_FLOAT_EQ(late.vx, 40.0f);
}

TEST_F(ShotGeometryTest, PausingBrakesSpinsAndSetsOffAtTheAimAge) {
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 10, .heading = 40});
  shot.vx = 4.0f;
  PauseAndReaimShot(shot, 30, 6.5f, 0);
  EXPECT_FLOAT_EQ(shot.vx, 4.0f * 0.97f);
  EXPECT_EQ(shot.knockAngle, 40);

  shot.timer = 18;  // first spin frame: 0 units
  PauseAndReaimShot(shot, 30, 6.5f, 0);
  EXPECT_FLOAT_EQ(shot.vx, 0.0f);
  EXPECT_EQ(shot.heading, 40);
  shot.timer = 29;  // last spin frame: 88 units
  PauseAndReaimShot(shot, 30, 6.5f, 0);
  EXPECT_EQ(shot.heading, 128);

  // No living enemy at the aim age: off along the heading before the spin.
  for (int32_t s = 1; s < 3; ++s) Player(s).state = STATE_GHOST_IDLE;
  shot.timer = 30;
  PauseAndReaimShot(shot, 30, 6.5f, 0);
  EXPECT_EQ(shot.heading, 40);
  EXPECT_NEAR(shot.vx * shot.vx + shot.vy * shot.vy, 6.5f * 6.5f, 1e-3f);
}

TEST_F(ShotGeometryTest, ReaimingPicksTheNearestEnemyOrTheOwner) {
  BattleObject& shot = PlaceShot(0, {.x = 320.0f, .y = 240.0f, .age = 80, .heading = 40});
  PlaceAtAngle(0, 128, 50.0f);
  PlaceAtAngle(1, 64, 150.0f);
  PlaceAtAngle(2, 192, 100.0f);

  PauseAndReaimShot(shot, 80, 13.0f, 2);
  EXPECT_EQ(shot.heading, AngleFromTo(320.0f, 240.0f, Player(2).x, Player(2).y));

  PauseAndReaimShot(shot, 80, 9.0f, 1);
  EXPECT_EQ(shot.heading, AngleFromTo(320.0f, 240.0f, Player(0).x, Player(0).y));
  EXPECT_NEAR(shot.vx, -9.0f, 0.1f);
}

TEST_F(ShotGeometryTest, CancellingEndsOnlyTheSlotsShots) {
  for (int32_t i : {4, 9, 200}) PlaceShot(i, {.slot = 1, .character = 3});
  PlaceShot(5, {.slot = 2});
  PlaceShot(6, {.slot = 0});

  CancelPlayerShots(1);

  for (int32_t i : {4, 9, 200}) EXPECT_EQ(g_Shots[i].state, 0) << i;
  EXPECT_EQ(g_Shots[5].state, 1);
  EXPECT_EQ(g_Shots[6].state, 1);
}

TEST_F(ShotGeometryTest, CancellingMakesHopsAndLetsGoOfHeldPlayers) {
  Player(1).characterId = 2;
  Player(1).heading = 64;
  PlaceShot(4, {.slot = 1, .character = 2, .attack = 6});
  CancelPlayerShots(1);
  EXPECT_EQ(Player(1).timer, 100);
  EXPECT_FLOAT_EQ(Player(1).vy, 4.0f);  // facing up, hopping down

  Player(1).characterId = 10;
  g_AttachedShotFlag[2] = 1;
  Player(2).knockAngle = 200;
  BattleObject& holder = PlaceShot(4, {.slot = 1, .character = 10, .attack = 9});
  holder.timer2 = 2;
  CancelPlayerShots(1);
  EXPECT_EQ(g_AttachedShotFlag[2], 0);
  EXPECT_EQ(Player(2).knockAngle, 72);

  // A packed target point in timer2 names nobody.
  g_AttachedShotFlag[2] = 1;
  PlaceShot(4, {.slot = 1, .character = 10, .attack = 9}).timer2 = 450123;
  CancelPlayerShots(1);
  EXPECT_EQ(g_AttachedShotFlag[2], 1);
  EXPECT_EQ(Player(2).knockAngle, 72);
}

}  // namespace
