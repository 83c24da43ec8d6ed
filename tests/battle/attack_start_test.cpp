// Attacks from the buttons: the request, the start, the releases with their
// gauge cost and use limit, repeats, follow-through and the end with its
// recovery; the charge entries; character 4's chain.
#include "battle/attack_start.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/attack_tables.h"
#include "core/input.h"

namespace {

class AttackStartTest : public BattleTest {
 protected:
  // Each value is the number of updates the button has been held in slot 0: 0 means not held and 1
  // a fresh press.
  void Press(int32_t a, int32_t b, int32_t style) {
    g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0] = a;
    g_HeldButton[GAME_BUTTON_ATTACK_B - 1][0] = b;
    g_HeldButton[GAME_BUTTON_STYLE_VESRA - 1][0] = style;
  }
};

// True for the normal attack states and their ghost copies, from standing through follow-through.
bool IsAttackState(int32_t state) {
  return (state >= STATE_ATTACK_STANDING && state <= STATE_ATTACK_FOLLOW_THROUGH) ||
         (state >= STATE_GHOST_ATTACK_STANDING && state <= STATE_GHOST_ATTACK_FOLLOW_THROUGH);
}

TEST_F(AttackStartTest, TheButtonsChooseTheAttackAndTheStartSetsItUp) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t charge;
    int32_t a, b, style;
    float vx;
    int32_t attack;  // 0: no start
    int32_t state;
  };
  // A starts attack 1 and B attack 2; with style 4 held, they start 3 and 4. A wins when both are
  // held, style alone starts nothing, and a nonzero vx chooses the moving state. A charge of 50
  // overrides the buttons, so character 0 starts attack 2 even with nothing held.
  const Case cases[] = {
      {"A", 1, 0, 1, 0, 0, 0, 1, STATE_ATTACK_STANDING},
      {"B held long", 1, 0, 0, 9, 0, 0, 2, STATE_ATTACK_STANDING},
      {"A wins over B", 1, 0, 3, 1, 0, 2.5f, 1, STATE_ATTACK_MOVING},
      {"A with 4", 1, 0, 1, 0, 4, 0, 3, STATE_ATTACK_STANDING},
      {"B with 4", 1, 0, 0, 1, 4, -1, 4, STATE_ATTACK_MOVING},
      {"4 alone", 1, 0, 0, 0, 4, 0, 0, STATE_IDLE},
      {"charged, A", 0, 50, 1, 0, 0, 0, 2, STATE_ATTACK_STANDING},
      {"charged, nothing", 0, 50, 0, 0, 0, 0, 2, STATE_ATTACK_STANDING},
      {"charged, 4", 10, 50, 0, 0, 2, 0, 4, STATE_ATTACK_STANDING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character, STATE_WALK);
    p.vx = c.vx;
    g_ChargeFrames[0] = c.charge;
    Press(c.a, c.b, c.style);
    UpdateAttackInput(p, 0);
    EXPECT_EQ(g_CurrentAttack[0], c.attack);
    EXPECT_EQ(p.state, c.attack == 0 ? STATE_WALK : c.state);
    if (c.attack == 0) continue;
    const AttackSpec& entry = g_AttackTables[0].attacks[c.attack - 1];
    // The start sets the timer to one below the entry's duration and copies the entry's move lock.
    EXPECT_EQ(p.timer, entry.duration - 1);
    EXPECT_EQ(p.noMoveFlag, entry.moveLock);
  }
}

TEST_F(AttackStartTest, HoldingButtonOneRepeatsAtTheReleaseGapUpToTheUseLimitThenEnds) {
  // Character 0's attack 1: 28 frames, releases below 22, recovery 28, move
  // lock, use limit 7, cost 21.
  for (const int32_t gap : {0, 5}) {
    SCOPED_TRACE(testing::Message() << "gap " << gap);
    BattleObject& p = Fighter(0);
    p.z = -2.0f;
    Press(5, 0, 0);
    std::vector<int> releasedAt;
    int endedAt = 0;
    for (int update = 1; update <= 200 && endedAt == 0; ++update) {
      const int16_t before = g_AttackReleaseCount[0];
      UpdateAttackInput(p, 0);
      if (g_AttackReleaseCount[0] > before) {
        releasedAt.push_back(update);
        // Every release blocks regeneration for 60.
        EXPECT_EQ(g_RegenBlock[0], 60);
        p.timer2 = gap;  // the release gap the shot's family sets
      }
      if (p.state == STATE_IDLE) endedAt = update;
    }
    ASSERT_EQ(releasedAt.size(), 7u);
    for (size_t i = 1; i < releasedAt.size(); ++i) {
      EXPECT_EQ(releasedAt[i] - releasedAt[i - 1], gap + 1);
    }
    // The timer starts at 27 and the attack releases at timers below 22, first at timer 21 on
    // update 8. After that, each release waits gap + 1 updates, seven releases in all, costing 7 ×
    // 21 and leaving 553 gauge.
    EXPECT_EQ(releasedAt[0], 8);
    EXPECT_EQ(LiveShots(), 7);
    EXPECT_EQ(p.gauge, 700.0f - 7 * 21.0f);
    EXPECT_EQ(p.recovery, 28);
    EXPECT_EQ(g_AttackReleaseCount[0], 0);
    EXPECT_EQ(p.noMoveFlag, 0);
    // The end clears the release count, the move lock and z, and sets the recovery.
    EXPECT_EQ(p.z, 0.0f);
    // From the last release at timer 21 the attack runs out 20 updates later.
    EXPECT_EQ(endedAt, releasedAt.back() + 20);
  }
}

TEST_F(AttackStartTest, ATapReleasesOnceUnlessTheHitTypeRepeats) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t releases;
    int32_t stateAfterFirst;
  };
  // After a one-update tap, character 0 goes to follow-through on its first release. Character 3's
  // bouncing shot and character 2's stream stay standing and release 3 and 30 times.
  const Case cases[] = {
      {"single shot", 0, 1, STATE_ATTACK_FOLLOW_THROUGH},
      {"bouncing shot", 3, 3, STATE_ATTACK_STANDING},
      {"stream", 2, 30, STATE_ATTACK_STANDING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character);
    Press(1, 0, 0);
    UpdateAttackInput(p, 0);
    Press(0, 0, 0);
    int32_t stateAfterFirst = -1;
    for (int i = 0; i < 200 && p.state != STATE_IDLE; ++i) {
      UpdateAttackInput(p, 0);
      if (g_AttackReleaseCount[0] == 1 && stateAfterFirst < 0) stateAfterFirst = p.state;
    }
    EXPECT_EQ(LiveShots(), c.releases);
    EXPECT_EQ(stateAfterFirst, c.stateAfterFirst);
    EXPECT_EQ(p.recovery, g_AttackTables[0].attacks[0].recovery);
  }
}

TEST_F(AttackStartTest, AGhostAttacksInItsOwnStatesAndRecoversSixTimesLonger) {
  BattleObject& p = Fighter(0, STATE_GHOST_WALK);
  Press(1, 0, 0);
  UpdateAttackInput(p, 0);
  EXPECT_EQ(p.state, STATE_GHOST_ATTACK_STANDING);
  Press(0, 0, 0);
  for (int i = 0; i < 100 && p.state != STATE_GHOST_IDLE; ++i) {
    UpdateAttackInput(p, 0);
    // A ghost never passes through the normal follow-through state, and its recovery is 6 × 28 =
    // 168.
    EXPECT_NE(p.state, STATE_ATTACK_FOLLOW_THROUGH);
  }
  EXPECT_EQ(p.state, STATE_GHOST_IDLE);
  EXPECT_EQ(p.recovery, 28 * 6);
  EXPECT_EQ(LiveShots(), 1);
}

TEST_F(AttackStartTest, ChargingCharactersChargeAttacksTwoAndFourInstead) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t ghostOffset;
    int32_t b, style;
    int32_t state;
    int32_t attack;
  };
  // B on a charging character enters STATE_CHARGE without starting an attack. Character 5 charges
  // only on a fresh press and stays idle when B is held, and a ghost doesn't charge at all but
  // starts attack 2 instead.
  const Case cases[] = {
      {"character 0, B", 0, 0, 1, 0, STATE_CHARGE, 0},
      {"character 10, B with 4", 10, 0, 3, 2, STATE_CHARGE, 0},
      {"character 5, B pressed", 5, 0, 1, 0, STATE_CHARGE, 0},
      {"character 5, B held", 5, 0, 2, 0, STATE_IDLE, 0},
      {"ghost of character 0", 0, GHOST_STATE_OFFSET, 1, 0, STATE_GHOST_ATTACK_STANDING, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(c.character, STATE_IDLE + c.ghostOffset);
    Press(0, c.b, c.style);
    UpdateAttackInput(p, 0);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(g_CurrentAttack[0], c.attack);
    EXPECT_EQ(p.timer, c.attack == 0 ? 0 : g_AttackTables[0].attacks[1].duration - 1);
  }
}

TEST_F(AttackStartTest, ThePowerUpRaisesTheUseLimit) {
  struct Case {
    int16_t character;
    int32_t a, b, style;
    int32_t powerUp;
    int32_t releases;
  };
  // With a power-up, character 2's attack 1 rises from 30 releases to 50, and characters 0, 1 and
  // 8 reach 13, 5 and 1.
  const Case cases[] = {
      {2, 1, 0, 0, 0, 30},  {2, 1, 0, 0, 600, 50}, {0, 1, 0, 0, 600, 13},
      {1, 0, 1, 0, 600, 5}, {8, 1, 0, 0, 600, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " power-up " << c.powerUp);
    BattleObject& p = Fighter(c.character);
    g_PowerUpFrames[0] = c.powerUp;
    Press(c.a, c.b, c.style);
    // The i == 0 condition lets the first update start the attack from idle.
    for (int i = 0; i < 400 && (i == 0 || p.state != STATE_IDLE); ++i) {
      // Refilling the gauge on each update keeps cost out of the count, and the held counts grow
      // as a held button's would.
      p.gauge = GAUGE_MAX;
      UpdateAttackInput(p, 0);
      if (c.a > 0) ++g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0];
      if (c.b > 0) ++g_HeldButton[GAME_BUTTON_ATTACK_B - 1][0];
    }
    EXPECT_EQ(LiveShots(), c.releases);
  }
}

TEST_F(AttackStartTest, GaugeCostsBothTheStartAndEveryRelease) {
  // Character 1's attack 4 costs 160.
  BattleObject& p = Fighter(1);
  // 159 is one short of the cost, so nothing starts; with 160, a single release empties the gauge.
  p.gauge = 159.0f;
  Press(0, 1, 4);
  UpdateAttackInput(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  p.gauge = 160.0f;
  for (int i = 0; i < 30; ++i) UpdateAttackInput(p, 0);
  EXPECT_EQ(g_AttackReleaseCount[0], 1);
  EXPECT_EQ(p.gauge, 0.0f);

  // Character 0's attack 1 costs 21: 50 gauge pays for two releases, then
  // the attack runs out.
  BattleObject& q = Fighter(0);
  // The start only needs the cost in hand and each release pays it: 50 − 2 × 21 = 8, which is too
  // little for a third release.
  q.gauge = 50.0f;
  Press(1, 0, 0);
  for (int i = 0; i < 40; ++i) UpdateAttackInput(q, 0);
  EXPECT_EQ(LiveShots(), 2);
  EXPECT_EQ(q.gauge, 8.0f);
  EXPECT_EQ(q.state, STATE_IDLE);
}

TEST_F(AttackStartTest, NoStartWhileRecoveringOrOnThePowerUpsFirstUpdate) {
  struct Case {
    const char* name;
    int16_t recovery;
    int32_t timer;
    int32_t state;
  };
  // Recovery above 0, a timer at the 8888 power-up mark, or a skill state each block the start.
  const Case cases[] = {
      {"recovering", 1, 0, STATE_IDLE},
      {"power-up mark", 0, 8888, STATE_IDLE},
      {"in a skill", 0, 0, STATE_SKILL},
      {"free", 0, 0, STATE_ATTACK_STANDING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleObject& p = Fighter(1);
    p.recovery = c.recovery;
    p.timer = c.timer;
    if (c.state == STATE_SKILL) p.state = STATE_SKILL;
    Press(1, 0, 0);
    UpdateAttackInput(p, 0);
    EXPECT_EQ(p.state, c.state);
    EXPECT_EQ(p.recovery, c.recovery) << "recovery is counted down by the driver";
  }
}

TEST_F(AttackStartTest, CharacterFourInPowerUpAlsoFiresFromItsFamiliar) {
  BattleObject& p = Fighter(4);
  g_PowerUpFrames[0] = 500;
  // With the familiar on drawClass 9999 during a power-up, each release also fires from the
  // familiar, and that shot is marked with hitCooldown 1.
  g_Familiars[0].characterId = 4;
  g_Familiars[0].drawClass = 9999;
  Press(1, 0, 0);
  for (int i = 0; i < 10; ++i) UpdateAttackInput(p, 0);
  ASSERT_EQ(g_AttackReleaseCount[0], 1);
  ASSERT_EQ(LiveShots(), 2);
  EXPECT_EQ(g_Shots[0].hitCooldown, 0);
  EXPECT_EQ(g_Shots[1].hitCooldown, 1);
  EXPECT_EQ(p.gauge, 700.0f - 16.0f) << "the familiar's shot costs nothing more";
}

TEST_F(AttackStartTest, AStartTheUseLimitRefusesLeavesThePlayerFreeAtOnce) {
  // A power-up begun during character 8's attack 1 (use limit 1, no bonus)
  // leaves its release behind.
  BattleObject& p = Fighter(8, STATE_WALK);
  p.timer = 12;  // a walking timer left running
  g_PowerUpFrames[0] = 900;
  // The release count already meets the use limit of 1, so the start is refused and everything the
  // attack would hold is cleared without recovery. The next update finds the count at 0 and
  // starts.
  g_AttackReleaseCount[0] = 1;
  p.z = -3.0f;
  p.noMoveFlag = 1;
  p.recovery = 0;
  Press(1, 0, 0);
  UpdateAttackInput(p, 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(g_CurrentAttack[0], 0);
  EXPECT_EQ(g_AttackReleaseCount[0], 0);
  EXPECT_EQ(p.recovery, 0);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(p.noMoveFlag, 0);
  EXPECT_EQ(LiveShots(), 0);

  UpdateAttackInput(p, 0);
  EXPECT_EQ(g_CurrentAttack[0], 1);
  EXPECT_EQ(p.state, STATE_ATTACK_STANDING);
}

TEST_F(AttackStartTest, AnAttackStateWithNoAttackReleasesNothingAndEndsWithoutRecovery) {
  BattleObject& p = Fighter(1, STATE_ATTACK_STANDING);
  g_CurrentAttack[0] = 0;
  p.timer = 5;
  for (int i = 0; i < 10; ++i) {
    UpdateAttackInput(p, 0);
    // While the player is still in an attack state the timer must be above 0, so the state ends on
    // the update its timer runs out.
    EXPECT_TRUE(!IsAttackState(p.state) || p.timer > 0);
  }
  EXPECT_EQ(LiveShots(), 0);
  EXPECT_EQ(p.state, STATE_IDLE);
  EXPECT_EQ(p.recovery, 0);
}

TEST_F(AttackStartTest, CharacterFourChainsOnlyOutOfARunningAttackFour) {
  // Its attack 4 leaves the animation variant at 2 after it is over.
  BattleObject& idle = Fighter(4, STATE_WALK);
  // A leftover variant of 2 does not chain from walking.
  g_AttackAnimVariant[0] = 2;
  idle.timer = 0;
  Press(0, 0, 0);
  for (int i = 0; i < 5; ++i) UpdateAttackInput(idle, 0);
  EXPECT_EQ(idle.state, STATE_WALK);
  EXPECT_EQ(g_CurrentAttack[0], 0);

  BattleObject& p = Fighter(4, STATE_ATTACK_FOLLOW_THROUGH);
  g_AttackAnimVariant[0] = 2;
  g_CurrentAttack[0] = 4;
  g_AttackReleaseCount[0] = 1;
  p.timer = 28;
  Press(0, 1, 4);
  UpdateAttackInput(p, 0);
  EXPECT_EQ(g_CurrentAttack[0], 4) << "timer 28 is too late";
  // One update later, at timer 27, attack 4 chains into 7: timer 63, move lock on, standing,
  // release count reset.
  UpdateAttackInput(p, 0);
  EXPECT_EQ(g_CurrentAttack[0], 7);
  EXPECT_EQ(p.timer, 63);
  EXPECT_EQ(p.noMoveFlag, 1);
  EXPECT_EQ(p.state, STATE_ATTACK_STANDING);
  EXPECT_EQ(g_AttackReleaseCount[0], 0);
}

TEST_F(AttackStartTest, CharacterFoursAttackThreeLaunchesTheFamiliarAndFollowsThroughAtOnce) {
  for (const int32_t offset : {0, GHOST_STATE_OFFSET}) {
    SCOPED_TRACE(offset);
    BattleObject& p = Fighter(4, STATE_WALK + offset);
    p.vx = 2.0f;
    g_Familiars[0].state = 1;
    Press(1, 0, 4);
    UpdateAttackInput(p, 0);
    EXPECT_EQ(g_CurrentAttack[0], 3);
    // Attack 3 goes straight to follow-through and moves the familiar from state 1 to state 2.
    EXPECT_EQ(p.state, STATE_ATTACK_FOLLOW_THROUGH + offset);
    EXPECT_EQ(g_Familiars[0].state, 2);
    for (int i = 0; i < 80; ++i) UpdateAttackInput(p, 0);
    EXPECT_EQ(g_AttackReleaseCount[0], 0) << "the familiar's launch fires it, not the release";
    EXPECT_EQ(p.state, STATE_IDLE + offset);
  }
}

TEST_F(AttackStartTest, HeldThroughItsAttackFourCharacterFourChainsIntoSeven) {
  BattleObject& p = Fighter(4);
  Press(0, 1, 4);
  int32_t chainedAtTimer = -1;
  int32_t releasesOf4 = 0;
  int32_t releasesOf7 = 0;
  for (int i = 0; i < 200 && !(i > 0 && p.state == STATE_IDLE); ++i) {
    const int16_t attack = g_CurrentAttack[0];
    const int16_t count = g_AttackReleaseCount[0];
    const int32_t timer = p.timer;
    UpdateAttackInput(p, 0);
    if (attack == 4 && g_CurrentAttack[0] == 7) chainedAtTimer = timer;
    if (g_AttackReleaseCount[0] > count) (g_CurrentAttack[0] == 4 ? releasesOf4 : releasesOf7)++;
  }
  // Held throughout, attack 4 releases once and chains at timer 27 into attack 7, which also
  // releases once and ends with variant 3 and its own recovery of 48.
  EXPECT_EQ(chainedAtTimer, 27);
  EXPECT_EQ(releasesOf4, 1);
  EXPECT_EQ(releasesOf7, 1);
  EXPECT_EQ(g_AttackAnimVariant[0], 3);
  EXPECT_EQ(p.recovery, 48) << "attack 7's recovery";
}

}  // namespace
