// A fighter's walking from its direction counters, the easing, and the
// button triggers of spell cards and the power-up.
#include "battle/player_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/input.h"

namespace {

// Every update here drives slot 0. Walk repeats the update so the eased velocity can settle on its
// target speed.
class PlayerMovementTest : public BattleTest {
 protected:
  void Walk(BattleObject& p, int updates) {
    // 300 updates are enough for the easing to reach the target within the 1e-4 the speed checks
    // allow.
    for (int i = 0; i < updates; ++i) UpdatePlayerMovement(p, 0);
  }
};

// Buttons are numbered from 1. The stored value is a hold count: the spell cases treat 1 as a
// fresh press and 2 as still held.
int32_t& Button(int32_t button) {
  return g_HeldButton[button - 1][0];
}

float Speed(const BattleObject& p) {
  return std::sqrt(p.vx * p.vx + p.vy * p.vy);
}

// Each component becomes (w*current + v*target)/(w+v): (5*6+1*0)/6 = 5 and (5*-12+6)/6 = -9, then
// (10*5+16)/11 and (10*-9+2)/11.
TEST_F(PlayerMovementTest, BlendVelocityEasesBothComponentsByTheirWeights) {
  float vx = 6.0f;
  float vy = -12.0f;
  BlendVelocity(vx, vy, 0.0f, 6.0f, 5, 1);
  EXPECT_EQ(vx, 5.0f);
  EXPECT_EQ(vy, -9.0f);
  BlendVelocity(vx, vy, 16.0f, 2.0f, 10, 1);
  EXPECT_EQ(vx, 66.0f / 11.0f);
  EXPECT_EQ(vy, -88.0f / 11.0f);
}

TEST_F(PlayerMovementTest, WalkingSpeedDependsOnCharacterButtonFourAndPowerUp) {
  struct Case {
    int16_t character;
    bool hold;
    bool powerUp;
    float speed;
  };
  // Each speed is the settled walking speed after 300 updates, with the player heading right.
  const Case cases[] = {
      {2, false, false, 4.0f}, {2, true, false, 6.0f},  {2, true, true, 8.25f},
      {7, false, true, 1.8f},  {0, false, false, 3.5f}, {8, false, true, 5.8f},
      {9, true, false, 4.5f},  {3, false, true, 3.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "character " << c.character << " hold " << c.hold << " power-up " << c.powerUp);
    BattleObject& p = Fighter(c.character);
    p.holdFlag = c.hold ? 1 : 0;
    // holdFlag and button four are set together, and a count of 5 is past the fresh press.
    Button(GAME_BUTTON_STYLE_VESRA) = c.hold ? 5 : 0;
    g_PowerUpFrames[0] = c.powerUp ? 500 : 0;
    // Only right is held, so the whole speed lands in vx and vy must stay exactly 0.
    HoldDirections(0, false, false, false, true);
    Walk(p, 300);
    EXPECT_NEAR(p.vx, c.speed, 1e-4);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.state, STATE_WALK);
  }
}

TEST_F(PlayerMovementTest, EightDirectionsAndTheirCombinationsGiveTheHeading) {
  struct Case {
    bool up, down, left, right;
    int32_t heading;  // -1: no direction
  };
  // Headings use 256 steps per turn, counterclockwise from right: up is 64 and left is 128.
  // Opposite directions cancel. Up, down and left together give left; left with right, or all
  // four, give no direction.
  const Case cases[] = {
      {false, false, false, true, 0},   {true, false, false, true, 32},
      {true, false, false, false, 64},  {true, false, true, false, 96},
      {false, false, true, false, 128}, {false, true, true, false, 160},
      {false, true, false, false, 192}, {false, true, false, true, 224},
      {true, true, true, false, 128},   {false, true, true, true, 160},
      {true, true, true, true, -1},     {false, false, true, true, -1},
      {false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
    BattleObject& p = Fighter(2);
    p.heading = 40;
    p.state = STATE_WALK;
    p.vx = 1.0f;
    HoldDirections(0, c.up, c.down, c.left, c.right);
    Walk(p, 300);
    if (c.heading < 0) {
      // With no direction, the heading from before is kept, the speed eases down to exactly zero,
      // and the state falls back to idle.
      EXPECT_EQ(p.heading, 40);
      EXPECT_EQ(p.state, STATE_IDLE);
      EXPECT_EQ(Speed(p), 0.0f);
      continue;
    }
    EXPECT_EQ(p.heading, c.heading);
    // A table entry divided by 64 gives a vector of speed 4, character 2's plain walking speed in
    // the speed cases.
    EXPECT_NEAR(p.vx, g_CosTable[c.heading] / 64.0f, 1e-4);  // speed 4
    EXPECT_NEAR(p.vy, g_SinTable[c.heading] / 64.0f, 1e-4);
    // Up the screen is negative y.
    EXPECT_EQ(p.vy<-1.0f, c.heading> 0 && c.heading < 128);
  }
}

// Character 2 starts at rest at x 96.
TEST_F(PlayerMovementTest, OneUpdateEasesASixthOfTheWayAndPressingButtonFourSnaps) {
  BattleObject& p = Fighter(2);
  HoldDirections(0, false, false, false, true);
  UpdatePlayerMovement(p, 0);
  // From rest, the target 4 is weighted 1 against 5, which gives 4/6. The position then moves by
  // that new vx in the same update.
  EXPECT_EQ(p.vx, 4.0f / 6.0f);
  EXPECT_EQ(p.x, 96.0f + 4.0f / 6.0f);

  p.holdFlag = 1;
  Button(GAME_BUTTON_STYLE_VESRA) = 1;
  UpdatePlayerMovement(p, 0);
  // A fresh press of button four (count 1) sets vx straight to 0.8 of the held speed 6 instead of
  // easing toward it.
  EXPECT_EQ(p.vx, 6.0f * 0.8f);

  Button(GAME_BUTTON_STYLE_VESRA) = 2;
  const float before = p.vx;
  UpdatePlayerMovement(p, 0);
  // Once the button is held (count 2), easing uses weights 10 and 1.
  EXPECT_EQ(p.vx, (10.0f * before + 6.0f) / 11.0f);
}

TEST_F(PlayerMovementTest, ALockedPlayerKeepsItsHeadingAndStopsAndSlowSpeedsBecomeZero) {
  BattleObject& p = Fighter(2);
  p.noMoveFlag = 1;
  p.heading = 40;
  p.vx = 0.5f;
  HoldDirections(0, true, false, false, false);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.heading, 40);
  // The target is zero because the player is locked: 0.5 is weighted 5 against 1, which gives
  // 0.5*5/6.
  EXPECT_EQ(p.vx, 0.5f * 5.0f / 6.0f);
  EXPECT_EQ(p.state, STATE_WALK);
  const float x = p.x;
  // The loop is capped at 20 updates, so a speed that never snaps to zero fails the check instead
  // of hanging.
  for (int i = 0; i < 20 && p.vx != 0.0f; ++i) UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.vx, 0.0f);
  EXPECT_GT(p.x - x, 0.4f);  // the last step before the stop was above 0.1
}

TEST_F(PlayerMovementTest, ChargingSteersSlowerAndOnlyCharacterFiveKeepsButtonFour) {
  struct Case {
    int16_t character;
    float factor;
    uint8_t holdAfter;
  };
  const Case cases[] = {{0, 0.9f, 0}, {5, 0.75f, 1}, {3, 0.85f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    BattleObject& p = Fighter(c.character);
    p.state = STATE_CHARGE;
    p.holdFlag = 1;
    const float x = p.x;
    HoldDirections(0, false, false, true, false);
    UpdatePlayerMovement(p, 0);
    // Character 5 keeps holdFlag, so its speed is 1.5 times 3.5 and it eases over 11. The others
    // lose holdFlag and ease over 6. For character 0 that is -3.5*0.9/6 = -0.525.
    const float speed = c.character == 5 ? 3.5f * 1.5f : c.character == 0 ? 3.5f : 3.2f;
    const float easing = c.holdAfter == 1 ? 11.0f : 6.0f;
    EXPECT_EQ(p.holdFlag, c.holdAfter);
    EXPECT_EQ(p.vx, -speed * c.factor / easing);
    EXPECT_EQ(p.heading, 128);
    EXPECT_EQ(p.x, x) << "the charge state moves the player itself";
    EXPECT_EQ(p.state, STATE_CHARGE);
  }
}

TEST_F(PlayerMovementTest, TheSkillStateAndStorySequencesKeepTheVelocityButStillMove) {
  for (const bool story : {false, true}) {
    // Character 9 has no skill of its own to change the velocity.
    BattleObject& p = Fighter(9);
    // Either the skill state or a running story phase is enough on its own to freeze the velocity.
    p.state = story ? STATE_WALK : STATE_SKILL;
    g_StoryPhase = story ? 5 : 0;
    p.vx = 7.0f;
    p.heading = 10;
    HoldDirections(0, true, false, false, false);
    UpdatePlayerMovement(p, 0);
    EXPECT_EQ(p.vx, 7.0f);
    EXPECT_EQ(p.heading, 10);
    // 96 + 7: the unchanged vx is still applied to the position.
    EXPECT_EQ(p.x, 103.0f);
  }
}

// The timer counts up by one for each walking update. Standing resets it, unless g_PowerUpFrames
// is nonzero.
TEST_F(PlayerMovementTest, StateTimerCountsWalkingAndResetsStandingOutsidePowerUp) {
  BattleObject& p = Fighter(2);
  p.timer = 5;
  HoldDirections(0, false, false, true, false);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.timer, 6);
  HoldDirections(0, false, false, false, false);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.timer, 0);
  p.timer = 8888;
  g_PowerUpFrames[0] = 900;
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.timer, 8888) << "the power-up's start mark survives standing";
}

TEST_F(PlayerMovementTest, OnlyACharacterZeroBelowEightyHitPointsSetsTheLowLifeLatch) {
  struct Case {
    int16_t character;
    int32_t hp;
    uint8_t latch;
  };
  // 79 sets the latch and 80 does not, so the threshold is strictly below 80. Characters 1 and 10
  // never set it, even at low hit points.
  const Case cases[] = {{0, 79, 1}, {0, 80, 0}, {1, 10, 0}, {10, 10, 0}};
  for (const Case& c : cases) {
    BattleObject& p = Fighter(c.character);
    p.hp = c.hp;
    g_AttachedShotFlag[0] = 1;
    UpdatePlayerMovement(p, 0);
    EXPECT_EQ(g_LowLifeLatch[0], c.latch) << c.character << " at " << c.hp;
    // The attached-shot flag is cleared on every update, whatever the character.
    EXPECT_EQ(g_AttachedShotFlag[0], 0);
  }
}

// The spell and power-up triggers, seen through the wind-ups they start.
struct Trigger {
  const char* name;
  int16_t character;
  // Hold counts for slot 0's spell and attack buttons, read the same way as in Button.
  int32_t spellButton, attackA, attackB;
  uint8_t hold;
  int32_t state;
  int16_t recovery;
  int32_t roundClock, roundEnd;
  float stock;
  int32_t powerUp, hp;
  // 77 is the value preset in g_ChargeFrames, so an expected 77 means no trigger fired.
  int32_t stateAfter;
  int32_t chargeAfter;
};

TEST_F(PlayerMovementTest, SpellAndPowerUpPressesStartTheWindUpsOnlyWhenAllowed) {
  // A spell needs a fresh press, at least 100 stock, no power-up, no recovery, an idle or walking
  // state, a round clock above 280 and no round end. The power-up takes both attack buttons
  // pressed close together, where counts 1 and 3 pass and 1 and 4 do not. It also needs low hit
  // points: at most 175 for character 3 and at most 80 for character 5.
  const Trigger cases[] = {
      {"char 1 spell with 4 held", 1, 1, 0, 0, 1, STATE_IDLE, 0, 400, 0, 100, 0, 350, STATE_CHARGE,
       0},
      {"char 5 spell with 4 held", 5, 1, 0, 0, 1, STATE_WALK, 0, 400, 0, 100, 0, 350, STATE_CHARGE,
       5000},
      {"char 4 spell", 4, 1, 0, 0, 0, STATE_IDLE, 0, 400, 0, 100, 0, 350, STATE_CHARGE, 0},
      {"held, not pressed", 4, 2, 0, 0, 0, STATE_IDLE, 0, 400, 0, 100, 0, 350, STATE_IDLE, 77},
      {"too little stock", 4, 1, 0, 0, 0, STATE_IDLE, 0, 400, 0, 99.5f, 0, 350, STATE_IDLE, 77},
      {"in power-up", 1, 1, 0, 0, 1, STATE_IDLE, 0, 400, 0, 100, 5, 350, STATE_IDLE, 77},
      {"recovering", 4, 1, 0, 0, 0, STATE_IDLE, 3, 400, 0, 100, 0, 350, STATE_IDLE, 77},
      {"attacking", 4, 1, 0, 0, 0, STATE_ATTACK_MOVING, 0, 400, 0, 100, 0, 350, STATE_ATTACK_MOVING,
       77},
      {"round clock 280", 4, 1, 0, 0, 0, STATE_IDLE, 0, 280, 0, 100, 0, 350, STATE_IDLE, 77},
      {"round clock 281", 4, 1, 0, 0, 0, STATE_IDLE, 0, 281, 0, 100, 0, 350, STATE_CHARGE, 0},
      {"round gap", 4, 1, 0, 0, 0, STATE_IDLE, 0, -50, 0, 100, 0, 350, STATE_IDLE, 77},
      {"round ending", 4, 1, 0, 0, 0, STATE_IDLE, 0, 400, 30, 100, 0, 350, STATE_IDLE, 77},
      {"char 3 power-up", 3, 0, 1, 3, 0, STATE_ATTACK_MOVING, 0, 400, 0, 100, 0, 175, STATE_CHARGE,
       0},
      {"char 3 too healthy", 3, 0, 1, 3, 0, STATE_IDLE, 0, 400, 0, 100, 0, 176, STATE_IDLE, 77},
      {"char 3 four frames apart", 3, 0, 1, 4, 0, STATE_IDLE, 0, 400, 0, 100, 0, 100, STATE_IDLE,
       77},
      {"char 3 in follow-through", 3, 0, 2, 2, 0, STATE_ATTACK_FOLLOW_THROUGH, 0, 400, 0, 100, 0,
       100, STATE_ATTACK_FOLLOW_THROUGH, 77},
      {"char 5 power-up", 5, 0, 2, 1, 0, STATE_IDLE, 0, 400, 0, 100, 0, 80, STATE_CHARGE, 6666},
      {"char 5 at 81 hp", 5, 0, 2, 1, 0, STATE_IDLE, 0, 400, 0, 100, 0, 81, STATE_IDLE, 77},
  };
  for (const Trigger& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character);
    p.state = c.state;
    p.holdFlag = c.hold;
    p.recovery = c.recovery;
    p.hp = c.hp;
    // A timer of 33 lets a wind-up that starts show its reset to 0.
    p.timer = 33;
    g_RoundClock = c.roundClock;
    g_RoundEndTimer = c.roundEnd;
    g_SpellStock[0] = c.stock;
    g_PowerUpFrames[0] = c.powerUp;
    g_ChargeFrames[0] = 77;
    Button(GAME_BUTTON_SPELL) = c.spellButton;
    Button(GAME_BUTTON_ATTACK_A) = c.attackA;
    Button(GAME_BUTTON_ATTACK_B) = c.attackB;
    UpdatePlayerMovement(p, 0);
    EXPECT_EQ(p.state, c.stateAfter);
    EXPECT_EQ(g_ChargeFrames[0], c.chargeAfter);
    if (c.stateAfter == STATE_CHARGE) {
      EXPECT_EQ(p.timer, 0);
    }
  }
}

}  // namespace
