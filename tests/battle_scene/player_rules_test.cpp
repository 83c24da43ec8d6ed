// The rules the driver applies to every player after its state: gauge,
// timers, bounds and the knock-back that walls turn, and the position
// history.
#include <gtest/gtest.h>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/spell_cards.h"
#include "battle_scene/battle_scene.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"

namespace {

using PlayerRulesTest = BattleTest;

// Each case resets the battle, runs one whole frame for slot 0, and checks gauge, recovery and
// regeneration block. Idle at power 2 adds 4 and stops at 702. Walking adds 2. Power 4 and power 0
// add 5 and 3, and a skill at power 0 adds 1.5. Recovery, a block or a charge add nothing. A gauge
// of -5 is raised to 0 before the 4 is added, giving 4.
TEST_F(PlayerRulesTest, TheGaugeRegeneratesByStateAndPowerUnlessSomethingBlocksIt) {
  struct Case {
    const char* name;
    int32_t state;
    int32_t power;
    float gauge;
    int16_t recovery;
    int32_t regenBlock;
    float gaugeAfter;
  };
  const Case cases[] = {
      {"idle", STATE_IDLE, 2, 698, 0, 0, 702},
      {"idle over the top", STATE_IDLE, 2, 702, 0, 0, 702},
      {"walking", STATE_WALK, 2, 600, 0, 0, 602},
      {"idle, power 4", STATE_IDLE, 4, 600, 0, 0, 605},
      {"idle, power 0", STATE_IDLE, 0, 600, 0, 0, 603},
      {"skill, power 0", STATE_SKILL, 0, 600, 0, 0, 601.5f},
      {"recovering", STATE_IDLE, 2, 600, 3, 0, 600},
      {"blocked", STATE_IDLE, 2, 600, 0, 5, 600},
      {"charging", STATE_CHARGE, 2, 600, 0, 0, 600},
      {"below empty", STATE_IDLE, 2, -5, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    StartFight();
    BattleObject& p = Player(0);
    p.state = c.state;
    p.gauge = c.gauge;
    p.recovery = c.recovery;
    g_HandicapPower[0] = c.power;
    g_RegenBlock[0] = c.regenBlock;
    // Walking needs a direction held, or the movement stops the player; a
    // charge goes on only while button 2 is held.
    if (c.state == STATE_WALK) HoldDirections(0, false, false, false, true);
    // A counter of 5 is a hold, not a press. Every case other than the charge clears the counter
    // to 0.
    g_HeldButton[GAME_BUTTON_ATTACK_B - 1][0] = c.state == STATE_CHARGE ? 5 : 0;

    UpdateBattleFrame();

    EXPECT_EQ(p.gauge, c.gaugeAfter);
    // Recovery and the block each count down by one and stop at 0.
    EXPECT_EQ(p.recovery, c.recovery > 0 ? c.recovery - 1 : 0);
    EXPECT_EQ(g_RegenBlock[0], c.regenBlock > 0 ? c.regenBlock - 1 : 0);
  }
}

// A button-4 counter of 8 sets holdFlag and stops regeneration. At 9 the gauge drains 2, from 600
// to 598. Releasing clears the flag, and idle regeneration adds 4 again, reaching 602.
TEST_F(PlayerRulesTest, HoldingButtonFourStopsRegenerationAndLongHoldsDrainTheGauge) {
  StartFight();
  Player(0).gauge = 600.0f;
  g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = 8;
  UpdateBattleFrame();
  EXPECT_EQ(Player(0).holdFlag, 1);
  EXPECT_EQ(Player(0).gauge, 600.0f);

  g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = 9;
  UpdateBattleFrame();
  EXPECT_EQ(Player(0).gauge, 598.0f);

  g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = 0;
  UpdateBattleFrame();
  EXPECT_EQ(Player(0).holdFlag, 0);
  EXPECT_EQ(Player(0).gauge, 602.0f);
}

// Both timers count down by one. The hit cooldown moves one step toward zero from either side: -2
// becomes -1 and 2 becomes 1. The knockdown meter loses 0.1 and stops at 0. Spell stock is held
// between 0 and SPELL_STOCK_MAX.
TEST_F(PlayerRulesTest, TimersCountTowardZeroAndStockAndMeterStayInRange) {
  StartFight();
  BattleObject& p = Player(0);
  g_InvulnTimer[0] = 3;
  g_HitStun[0] = 4;
  p.hitCooldown = -2;
  p.knockdownMeter = 0.05f;
  g_SpellStock[0] = 250.0f;
  Player(1).hitCooldown = 2;
  Player(1).knockdownMeter = 10.0f;
  g_SpellStock[1] = -3.0f;

  UpdateBattleFrame();

  EXPECT_EQ(g_InvulnTimer[0], 2);
  EXPECT_EQ(g_HitStun[0], 3);
  EXPECT_EQ(p.hitCooldown, -1);
  EXPECT_EQ(p.knockdownMeter, 0.0f);
  EXPECT_EQ(g_SpellStock[0], SPELL_STOCK_MAX);
  EXPECT_EQ(Player(1).hitCooldown, 1);
  EXPECT_FLOAT_EQ(Player(1).knockdownMeter, 9.9f);
  EXPECT_EQ(g_SpellStock[1], 0.0f);
}

// A bound is applied only on an axis with nonzero velocity. Player 0, moving up at y = 30, is
// pushed to 36 while x = 700 stays. Player 1, moving left at x = 10, is pulled to 28 while y = 450
// stays.
TEST_F(PlayerRulesTest, TheArenaBoundsHoldOnlyPlayersMovingOnThatAxis) {
  StartFight();
  Player(0).y = 30.0f;
  Player(0).x = 700.0f;
  Player(0).vx = 0.0f;
  Player(0).vy = -1.0f;
  Player(1).y = 450.0f;
  Player(1).x = 10.0f;
  Player(1).vx = -1.0f;
  Player(1).vy = 0.0f;

  UpdateBattleFrame();

  EXPECT_EQ(Player(0).y, 36.0f);
  EXPECT_EQ(Player(0).x, 700.0f);
  EXPECT_EQ(Player(1).y, 450.0f);
  EXPECT_EQ(Player(1).x, 28.0f);
}

// Slot 0 is knocked down at x = 20 moving left, so the frame throws it at the wall. The attached
// flag is always cleared. Shot 7 ends and the screen shakes only when the index is inside the
// pool, the record is live, owner 10 and attack 9 match, and timer2 names slot 0.
TEST_F(PlayerRulesTest, AHeldPlayerThrownAtAWallFiresOnlyTheShotThatHoldsIt) {
  struct Case {
    const char* name;
    int32_t index;
    int32_t state, character, attack, heldSlot;
    bool fires;
  };
  const Case cases[] = {
      {"the holding shot", 7, 1, 10, 9, 0, true},
      {"another player's shot", 7, 1, 2, 3, 0, false},
      {"a freed record", 7, 0, 10, 9, 0, false},
      {"a shot holding somebody else", 7, 1, 10, 9, 1, false},
      {"an index outside the pool", 300, 1, 10, 9, 0, false},
      {"a negative index", -4, 1, 10, 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    StartFight();
    BattleObject& shot = g_Shots[7];
    shot.state = c.state;
    shot.characterId = static_cast<int16_t>(c.character);
    shot.attackNumber = c.attack;
    shot.timer2 = c.heldSlot;
    g_AttachedShotFlag[0] = 1;
    g_AttachedShotIndex[0] = c.index;
    BattleObject& p = Player(0);
    p.state = STATE_KNOCKDOWN;
    p.x = 20.0f;
    p.vx = -3.0f;
    p.speed = 5.0f;
    p.knockAngle = 128;

    UpdateBattleFrame();

    EXPECT_EQ(g_AttachedShotFlag[0], 0);
    EXPECT_EQ(shot.state, c.fires ? 0 : c.state);
    // The frame's own picture already took one step of the shake.
    EXPECT_EQ(g_ScreenShake, c.fires ? 29 : 0);
  }
}

// On odd clock 3 the history stays put. On even clock 4 every entry moves up one and entry 0 takes
// the current x. A shot with timer 0 copies entry 0 into entry 1 and keeps it, while shot 201 with
// timer 3 takes its x.
TEST_F(PlayerRulesTest, HistoryShiftsOnEvenFramesAndANewShotKeepsItsFirstEntry) {
  StartFight();
  BattleObject& p = Player(0);
  p.trailX[0] = 1.0f;
  p.trailX[3] = 4.0f;
  g_Shots[200].x = 50.0f;
  g_Shots[200].trailX[0] = 9.0f;
  g_Shots[201].x = 60.0f;
  g_Shots[201].timer = 3;
  g_Shots[201].trailX[0] = 8.0f;
  g_SceneClock = 3;

  UpdateBattleFrame();
  EXPECT_EQ(p.trailX[1], 0.0f);

  g_SceneClock = 4;
  UpdateBattleFrame();
  EXPECT_EQ(p.trailX[0], p.x);
  EXPECT_EQ(p.trailX[1], 1.0f);
  EXPECT_EQ(p.trailX[4], 4.0f);
  EXPECT_EQ(g_Shots[200].trailX[0], 9.0f);  // age 0: entry 0 as the spawner gave it
  EXPECT_EQ(g_Shots[200].trailX[1], 9.0f);
  EXPECT_EQ(g_Shots[201].trailX[0], 60.0f);
  EXPECT_EQ(g_Shots[201].trailX[1], 8.0f);
}

// The darkening stays at 1 while a slot in play runs a just-declared spell card or has power-up
// frames. Slot 3 is outside play here, so its values are ignored.
TEST_F(PlayerRulesTest, TheArenaLightsUpWhenNoSpellCardOrPowerUpRuns) {
  struct Case {
    const char* name;
    int32_t slot;
    bool spellCard;
    int32_t powerUp;
    uint8_t darkening;
  };
  const Case cases[] = {
      {"nothing runs", 0, false, 0, 0},
      {"a spell card", 1, true, 0, 1},
      {"a power-up", 0, false, 300, 1},
      {"a slot out of play", 3, true, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    StartFight();
    g_SpellDarkening = 1;
    if (c.spellCard) {
      Player(c.slot).state = STATE_SPELL_CARD;
      Player(c.slot).timer = SPELL_CARD_START_TIMER;  // just declared
    }
    g_PowerUpFrames[c.slot] = c.powerUp;
    UpdateBattleFrame();
    EXPECT_EQ(g_SpellDarkening, c.darkening);
  }
}

TEST_F(PlayerRulesTest, TheTimerOfAPowerUpStartIsClearedOnTheNextUpdate) {
  StartFight();
  Player(0).timer = 8888;
  UpdateBattleFrame();
  // One frame clears any timer value, 8888 here, to 0.
  EXPECT_EQ(Player(0).timer, 0);
}

// Out-of-range player counts, teams, cut-in slots and character ids must survive ten frames.
// Within them, the cut-in timer runs out and player 3, sliding at 0 hp, moves to the KO burst.
TEST_F(PlayerRulesTest, DamagedSelectionValuesStayInsideTheTables) {
  StartFight(4);
  g_PlayerCount = 9;
  g_TeamMode = 1;
  g_Team[0] = 7;
  g_Team[1] = -3;
  g_CutInTimer = 1;
  g_FreezeTimer = 5;
  g_CutInVictim = 40;
  g_CutInAttacker = -2;
  Player(2).state = STATE_SPELL_CARD;
  Player(2).characterId = 77;
  Player(3).state = STATE_HIT_SLIDE;
  Player(3).hp = 0;

  Frames(10);

  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(Player(3).state, STATE_KO_BURST);
}

}  // namespace
