// The button-3 skills, run through the fighter's movement as the battle
// runs them: what starts them, the dash's profile, the warp's steering and
// landing, the swap with the familiar, the jump, the bomb and the charge dash.
#include "battle/movement_skills.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/arena_map.h"
#include "battle/battle_fixture.h"
#include "battle/player_movement.h"
#include "battle/shot_geometry.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "platform/kit.h"

namespace {

// The fixture drives one fighter through UpdatePlayerMovement with slot 0's button-3 counter set
// by hand. Each call to UpdatePlayerMovement is one update of the skill's timer.
class MovementSkillsTest : public BattleTest {
 protected:
  // Presses button 3 for one update, then keeps it held.
  void PressSkill(BattleObject& p) {
    // A counter of 1 is the press itself. The case table below shows that a counter of 2 starts
    // nothing, so the skill starts only on this first update.
    SkillButton() = 1;
    UpdatePlayerMovement(p, 0);
    // Later updates see a held button, which the skill's own updates run under without starting it
    // again.
    SkillButton() = 2;
  }
  void Run(BattleObject& p, int updates) {
    for (int i = 0; i < updates; ++i) UpdatePlayerMovement(p, 0);
  }
  // g_HeldButton is indexed first by button number minus one, then by player slot.
  static int32_t& SkillButton() { return g_HeldButton[GAME_BUTTON_STYLE_SPIRIT - 1][0]; }
};

// Cells are stored row by row, MAP_COLUMNS to a row. For example, column 4 of row 3 sits at index
// 3 * MAP_COLUMNS + 4.
void FillCell(int32_t column, int32_t row, int32_t value) {
  g_MapCells[row * MAP_COLUMNS + column] = value;
}

// True when a 32 by 32 box at the fighter's truncated position finds any map block.
bool InBlock(const BattleObject& p) {
  return FindMapBlockInBox(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 32, 32, 16,
                           nullptr, nullptr) != 0;
}

// Each case runs one update on a fresh fighter and checks three things: whether the skill state
// was entered, how much gauge it cost, and the regeneration block it set. For example, the dash
// needs 80 and costs 120, so a gauge of 80 starts it and leaves -40, while 79.9 starts nothing.
// The bomb starts even at 40 below its cost of 100, leaving -60 and no block.
TEST_F(MovementSkillsTest, ButtonThreeStartsTheSkillOnlyWhenFreeWithEnoughGaugeOutsideStories) {
  struct Case {
    const char* name;
    int16_t character;
    float gauge;
    int32_t button;
    int32_t state;
    int32_t storyPhase;
    bool starts;
    float cost;
    int32_t regenBlock;
  };
  const Case cases[] = {
      {"dash", 2, 80, 1, STATE_IDLE, 0, true, 120, 40},
      {"dash short of gauge", 2, 79.9f, 1, STATE_IDLE, 0, false, 0, 0},
      {"warp", 3, 91, 1, STATE_WALK, 0, true, 160, 64},
      {"warp short of gauge", 3, 90.9f, 1, STATE_IDLE, 0, false, 0, 0},
      {"flight", 6, 91, 1, STATE_IDLE, 0, true, 170, 80},
      {"swap", 4, 91, 1, STATE_IDLE, 0, true, 100, 48},
      {"jump", 1, 70, 1, STATE_IDLE, 0, true, 130, 48},
      {"jump short of gauge", 1, 69.9f, 1, STATE_IDLE, 0, false, 0, 0},
      {"charge dash", 8, 80, 1, STATE_WALK, 0, true, 140, 52},
      {"held, not pressed", 2, 700, 2, STATE_IDLE, 0, false, 0, 0},
      {"attacking", 2, 700, 1, STATE_ATTACK_STANDING, 0, false, 0, 0},
      {"story sequence", 3, 700, 1, STATE_IDLE, 5, false, 0, 0},
      {"character 9 has none", 9, 700, 1, STATE_IDLE, 0, false, 0, 0},
      {"bomb below its cost", 0, 40, 1, STATE_IDLE, 0, true, 100, 0},
      {"bomb in a story", 10, 700, 1, STATE_IDLE, 5, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character);
    p.state = c.state;
    p.gauge = c.gauge;
    p.recovery = 1;  // keeps the attack states as they are
    g_StoryPhase = c.storyPhase;
    SkillButton() = c.button;
    UpdatePlayerMovement(p, 0);
    // Characters 0 and 10 enter STATE_BOMB; any other character that starts a skill enters
    // STATE_SKILL.
    const int32_t skillState = c.character == 0 || c.character == 10 ? STATE_BOMB : STATE_SKILL;
    EXPECT_EQ(p.state == skillState, c.starts);
    EXPECT_EQ(p.gauge, c.starts ? c.gauge - c.cost : c.gauge);
    EXPECT_EQ(g_RegenBlock[0], c.regenBlock);
  }
}

// Full speed while the new timer is above 6, the stop from there to the end.
TEST_F(MovementSkillsTest, TheDashRunsAtFullSpeedFromItsFifthUpdateAndThenStops) {
  // With heading 0 the dash's speed shows entirely in vx. The starting vx of 4 is the mark the
  // final check compares against.
  BattleObject& p = Fighter(2);
  p.heading = 0;
  p.vx = 4.0f;
  PressSkill(p);
  // The hit cooldown of 10 is already set by the pressing update.
  EXPECT_EQ(p.hitCooldown, 10);
  // Speeds are indexed by update number: slot 1 is the pressing update, and the loop fills slots 2
  // to 26.
  float speeds[27] = {0.0f, p.vx};
  for (int update = 2; update <= 26; ++update) {
    EXPECT_EQ(p.state, STATE_SKILL) << "update " << update;
    UpdatePlayerMovement(p, 0);
    speeds[update] = p.vx;
  }
  // The state is checked as STATE_SKILL before each of updates 2 to 26, so the dash takes 26
  // updates in all.
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_LT(speeds[4], 9.0f);
  // The speed stays at 10 from update 5 through 19, then falls every update from 20 to the end.
  for (int update = 5; update <= 19; ++update) EXPECT_NEAR(speeds[update], 10.0f, 1e-4) << update;
  for (int update = 20; update <= 26; ++update) EXPECT_LT(speeds[update], speeds[update - 1]);
  EXPECT_LT(speeds[26], 4.0f);
}

TEST_F(MovementSkillsTest, TheWarpDashesThroughBlocksSteeredAndStopsWhereItArrives) {
  BattleObject& p = Fighter(3);
  p.x = 200.0f;
  p.y = 200.0f;
  // Heading 192 points down the screen, so the launch shows up as a positive vy.
  p.heading = 192;
  PressSkill(p);
  Run(p, 19);  // timer 36 next
  // Map collision is still on before the launch.
  EXPECT_EQ(g_SkipMapCollision[0], 0);
  UpdatePlayerMovement(p, 0);  // t = 35: off along the heading
  EXPECT_EQ(g_SkipMapCollision[0], 1);
  EXPECT_NEAR(p.vy, 9.0f, 1e-4);

  UpdatePlayerMovement(p, 0);  // no direction held: the heading at 8
  EXPECT_NEAR(p.vy, 8.0f, 1e-4);
  HoldDirections(0, false, false, false, true);
  UpdatePlayerMovement(p, 0);
  // A held direction takes effect at once: the heading snaps to 0 and the whole speed of 12 goes
  // into vx.
  EXPECT_EQ(p.vx, 12.0f);
  EXPECT_EQ(p.vy, 0.0f);
  EXPECT_EQ(p.heading, 0);
  Run(p, 17);  // up to t = 16
  const float x = p.x;
  const float y = p.y;
  UpdatePlayerMovement(p, 0);  // t = 15: arrival in the open
  EXPECT_EQ(g_SkipMapCollision[0], 0);
  EXPECT_EQ(p.vx, 0.0f);
  EXPECT_EQ(p.vy, 0.0f);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  // After arrival the fighter stays in the skill for 13 more updates, and the 14th after arrival
  // ends it.
  Run(p, 13);
  EXPECT_EQ(p.state, STATE_SKILL);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
}

// The warp's update that arrives, on (x, y).
void WarpOnto(BattleObject& p, float x, float y) {
  p.state = STATE_SKILL;
  p.timer = 15;
  p.x = x;
  p.y = y;
  UpdateWarpSkill(p, 0);
}

// With 32-pixel cells, columns 4 to 11 and rows 3 to 9 cover the landing point (250, 200). Player
// 1 at (400, 200) falls in column 12, outside the block. The relocated fighter must be out of
// every block, clear of player 1, inside the arena bounds, and stopped.
TEST_F(MovementSkillsTest, AWarpArrivingInABlockLeavesItForAFreeSpotAwayFromTheOthers) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    BattleObject& p = Fighter(3);
    SeedRandom(seed);
    for (int32_t column = 4; column < 12; ++column) {
      for (int32_t row = 3; row < 10; ++row) FillCell(column, row, 1);
    }
    Player(1).x = 400.0f;
    Player(1).y = 200.0f;
    WarpOnto(p, 250.0f, 200.0f);
    EXPECT_FALSE(InBlock(p));
    EXPECT_FALSE(CheckBoxOverlap(p.x, p.y, 400.0f, 200.0f, 24, 24));
    EXPECT_TRUE(p.x >= 28.0f && p.x <= 620.0f && p.y >= 32.0f && p.y <= 440.0f);
    EXPECT_EQ(p.vx, 0.0f);
    EXPECT_EQ(p.vy, 0.0f);
  }
}

// With every cell a wall there is no free spot. The fighter stays at (300, 300), the skill goes
// on, and the timer still drops from 15 to 14.
TEST_F(MovementSkillsTest, AWarpIntoAMapWithNoFreeSpotEndsWhereItArrived) {
  BattleObject& p = Fighter(3);
  SeedRandom(3);
  for (int32_t column = 0; column < MAP_COLUMNS; ++column) {
    for (int32_t row = 0; row < MAP_ROWS; ++row) FillCell(column, row, MAP_CELL_WALL);
  }
  WarpOnto(p, 300.0f, 300.0f);
  EXPECT_EQ(p.x, 300.0f);
  EXPECT_EQ(p.y, 300.0f);
  EXPECT_EQ(p.state, STATE_SKILL);
  EXPECT_EQ(p.timer, 14);
}

TEST_F(MovementSkillsTest, TheFlightSteersGentlyAndIsProtectedForMostOfIt) {
  BattleObject& p = Fighter(5);
  PressSkill(p);
  // The flight sets a hit cooldown of 84 on the press.
  EXPECT_EQ(p.hitCooldown, 84);
  HoldDirections(0, true, false, false, false);
  Run(p, 70);
  // The held direction turns the heading to 64, which is up the screen, so the speed shows as a
  // negative vy of 4.5.
  EXPECT_EQ(p.heading, 64);
  EXPECT_NEAR(p.vy, -4.5f, 0.01f);
  Run(p, 12);  // the steering window is over
  EXPECT_GT(p.vy, -4.5f * 0.5f);
  Run(p, 18);
  // The skill runs for 101 updates: the press plus 70, 12 and 18. The 102nd update ends it.
  EXPECT_EQ(p.state, STATE_SKILL);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
}

// Each case places familiar 0 and checks that the swap happens on the 14th update from the
// fighter's spot at (96, 96). An x of 28 and a y of 440 fail, while 29 succeeds. A failed swap
// also cuts the hit cooldown from 22 to 0.
TEST_F(MovementSkillsTest, TheSwapExchangesWithAFamiliarOnFreeGroundOrFailsAndDropsTheProtection) {
  struct Case {
    const char* name;
    float familiarX, familiarY;
    bool block;
    bool swaps;
  };
  const Case cases[] = {
      {"free ground", 300, 200, false, true},         {"in a block", 300, 200, true, false},
      {"on the left edge", 28, 200, false, false},    {"just inside it", 29, 200, false, true},
      {"on the bottom edge", 300, 440, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(4);
    BattleObject& familiar = g_Familiars[0];
    familiar.x = c.familiarX;
    familiar.y = c.familiarY;
    // With 32-pixel cells, y = 200 lies in row 6 and x = 300 / 32 gives column 9.
    if (c.block) FillCell(static_cast<int32_t>(c.familiarX) / 32, 6, 2);
    PressSkill(p);
    Run(p, 12);
    EXPECT_EQ(p.x, 96.0f);
    EXPECT_EQ(p.hitCooldown, 22);
    UpdatePlayerMovement(p, 0);  // the 14th update
    EXPECT_EQ(p.x, c.swaps ? c.familiarX : 96.0f);
    EXPECT_EQ(p.y, c.swaps ? c.familiarY : 96.0f);
    EXPECT_EQ(familiar.x, c.swaps ? 96.0f : c.familiarX);
    EXPECT_EQ(p.hitCooldown, c.swaps ? 22 : 0);
    Run(p, 18);
    EXPECT_EQ(p.state, STATE_SKILL);
    UpdatePlayerMovement(p, 0);
    EXPECT_EQ(p.state, STATE_IDLE);
  }
}

TEST_F(MovementSkillsTest, TheJumpIsUntouchableInTheAirAndMostlyKeepsItsVelocity) {
  BattleObject& p = Fighter(1);
  p.vx = 3.0f;
  PressSkill(p);
  // The press sets an upward vz of -4; the height z is negative in the air.
  EXPECT_EQ(p.vz, -4.0f);
  HoldDirections(0, false, false, true, false);
  int updates = 1;
  float highest = 0.0f;
  while (p.state == STATE_SKILL && updates < 100) {
    // Every update in the skill keeps the hit cooldown at 1000, and it returns to 0 on landing.
    EXPECT_EQ(p.hitCooldown, 1000);
    if (updates == 10) {
      EXPECT_GT(p.vx, 0.5f) << "the steering pulls at a 33rd an update";
    }
    UpdatePlayerMovement(p, 0);
    // Height is negative z, so the minimum is the peak, expected near -38.
    highest = std::min(highest, p.z);
    ++updates;
  }
  EXPECT_EQ(updates, 41) << "two updates on the ground, then 39 in the air";
  EXPECT_NEAR(highest, -38.0f, 0.5f);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.hitCooldown, 0);
}

TEST_F(MovementSkillsTest, TheBombLastsThirtyUpdatesAndMayBeSetOffAgainForFreeAfterAbsorbing) {
  BattleObject& p = Fighter(0);
  p.gauge = 40.0f;
  SkillButton() = 1;
  // Frame runs a whole battle frame, so the frame's gauge regeneration follows the bomb's gauge
  // cut.
  Frame();
  EXPECT_EQ(p.state, STATE_BOMB);
  EXPECT_EQ(p.gauge, 2.0f) << "cut to 0, then the update's regeneration";
  SkillButton() = 2;
  Frames(29);
  EXPECT_EQ(p.state, STATE_BOMB);
  Frame();
  EXPECT_EQ(p.state, STATE_IDLE);

  // From the absorbing state, a fresh press sets the bomb off again at timer 0 with no gauge
  // spent.
  p.state = STATE_BOMB_HIT;
  p.timer = 20;
  p.gauge = 300.0f;
  SkillButton() = 1;
  UpdateBombSkill(p, 0);
  EXPECT_EQ(p.state, STATE_BOMB);
  EXPECT_EQ(p.timer, 0);
  EXPECT_EQ(p.gauge, 300.0f);
  UpdateBombSkill(p, 0);
  EXPECT_EQ(p.timer, 1) << "a running bomb is not set off again";
}

TEST_F(MovementSkillsTest, TheChargeDashSpinsOnceAroundThenLungesWithItsShot) {
  BattleObject& p = Fighter(8);
  p.heading = 40;
  PressSkill(p);
  Run(p, 11);
  // No protection is set through the first 12 updates; the 13th sets the hit cooldown to -14.
  EXPECT_EQ(p.hitCooldown, 0);
  UpdatePlayerMovement(p, 0);  // t = 48
  EXPECT_EQ(p.hitCooldown, -14);
  Run(p, 3);
  // Sixteen turns of 16 make 256, one full turn, so the heading is back at 40.
  EXPECT_EQ(p.heading, 40) << "sixteen turns of 16";
  EXPECT_EQ(ShotsOfAttack(8), 0);
  UpdatePlayerMovement(p, 0);  // t = 44
  EXPECT_EQ(ShotsOfAttack(8), 1);
  EXPECT_NEAR(std::hypot(p.vx, p.vy), 18.0f, 1e-3);
  // CosAt is scaled by 256, so dividing by 256 gives the unit component of the lunge speed of 18.
  EXPECT_NEAR(p.vx, CosAt(40) / 256.0f * 18.0f, 1e-3);
  Run(p, 12);  // t = 32 halves the speed
  EXPECT_LT(std::hypot(p.vx, p.vy), 9.0f);
  // After the lunge the skill lasts 30 more updates, and the 31st ends it.
  Run(p, 30);
  EXPECT_EQ(p.state, STATE_SKILL);
  UpdatePlayerMovement(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
}

}  // namespace
