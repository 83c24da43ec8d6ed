// The special-attack cut-in: its thumps, its blow, and its life inside the
// freeze it runs in.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/round_rules.h"
#include "battle/round_start.h"
#include "core/attack_tables.h"
#include "core/loop_state.h"
#include "core/selection_state.h"

namespace {

// Fixture that stages a cut-in by hand: slot 0 strikes slot 1 with attack table 0's cut-in attack,
// whose damage is pinned so each test can predict the blow.
class CutInTest : public BattleTest {
 protected:
  void StartCutIn(int32_t freeze) {
    StartFight();
    // Attacks are numbered from 1, so attack 6 sits at index 5; setting its damage to 100 matches
    // the blow at handicap power 2, as the handicap test shows.
    g_AttackTables[0].attacks[CUT_IN_ATTACK - 1].damage = 100;
    g_CutInAttacker = 0;
    g_CutInVictim = 1;
    // The cut-in always starts at its full length, while the freeze it lives in may be shorter;
    // the cut-in only counts down while the freeze runs.
    g_CutInTimer = CUT_IN_FRAMES;
    g_FreezeTimer = freeze;
  }

  // The cut-in's part of a frame, then the end of the main loop's frame,
  // which counts the freeze down.
  static void CutInFrame() {
    RunCutInCountdown();
    EndFrame();
  }

  static constexpr int32_t CUT_IN_ATTACK = 6;
};

TEST_F(CutInTest, TheCutInThumpsThenStrikesAsItsFreezeEnds) {
  StartCutIn(CUT_IN_FRAMES);
  std::vector<int32_t> thumps;
  int32_t blow = 0;
  // Each pass records the timer from before the frame, so thumps fall every 24 frames from 255 to
  // 111 (seven of them). The loop stops at timer 1, just before the frame that lands the blow.
  for (int frames = 0; g_CutInTimer > 1; ++frames) {
    ASSERT_LT(frames, 1000) << "the cut-in never ends";
    const int32_t timer = g_CutInTimer;
    // Cleared each pass so only this frame's shake is seen: 4 for a thump, 40 for the blow at 104.
    g_ScreenShake = 0;
    CutInFrame();
    if (g_ScreenShake == 4) thumps.push_back(timer);
    if (g_ScreenShake == 40) blow = timer;
  }
  EXPECT_EQ(thumps, (std::vector<int32_t>{255, 231, 207, 183, 159, 135, 111}));
  EXPECT_EQ(blow, 104);
  // The shake at 104 deals no damage; hit points only drop on the frame that takes the timer from
  // 1 to 0.
  EXPECT_EQ(Player(1).hp, START_HP);
  EXPECT_EQ(g_FreezeTimer, 1);

  CutInFrame();

  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(Player(1).hp, START_HP - 100);
  EXPECT_EQ(g_FlashTimer, 20);
  EXPECT_EQ(g_FlashLength, 20);
}

TEST_F(CutInTest, TheVictimsPowerHandicapScalesTheBlow) {
  struct Case {
    int32_t power;
    int32_t damage;
  };
  // Each point of the victim's power takes 10 from the blow: 120 at power 0, 100 at power 2, 80 at
  // power 4.
  const Case cases[] = {{0, 120}, {1, 110}, {2, 100}, {3, 90}, {4, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    ResetBattle();
    StartCutIn(1);
    // Starting at 1 makes a single countdown land the blow.
    g_CutInTimer = 1;
    g_HandicapPower[1] = c.power;
    RunCutInCountdown();
    EXPECT_EQ(Player(1).hp, START_HP - c.damage);
  }
}

TEST_F(CutInTest, ABlowBetweenSlotsOutsideThePoolsOnlyFlashes) {
  struct Case {
    int32_t attacker;
    int32_t victim;
  };
  // Attacker -1 or ATTACK_TABLE_SLOTS lies outside the attack tables, and victim -1 or
  // PLAYER_SLOTS outside the players. The flash still starts, but no hit points change.
  const Case cases[] = {{-1, 1}, {ATTACK_TABLE_SLOTS, 1}, {0, -1}, {0, PLAYER_SLOTS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attacker << " on " << c.victim);
    ResetBattle();
    StartCutIn(1);
    g_CutInTimer = 1;
    g_CutInAttacker = c.attacker;
    g_CutInVictim = c.victim;
    RunCutInCountdown();
    EXPECT_EQ(g_FlashTimer, 20);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(Player(s).hp, START_HP);
  }
}

TEST_F(CutInTest, ACutInCutShortByAShorterFreezeNeverComesBack) {
  StartCutIn(KO_FREEZE_FRAMES);
  // The KO freeze is shorter, so after KO_FREEZE_FRAMES - 1 frames the cut-in timer has fallen
  // just as far from CUT_IN_FRAMES.
  for (int i = 0; i < KO_FREEZE_FRAMES - 1; ++i) CutInFrame();
  EXPECT_EQ(g_CutInTimer, CUT_IN_FRAMES - KO_FREEZE_FRAMES + 1);
  // The freeze's last frame ends the cut-in with it, with no blow.
  CutInFrame();
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_CutInTimer, 0);

  g_ScreenShake = 0;
  // A fresh freeze must not revive the cut-in: no thump, no blow.
  g_FreezeTimer = CUT_IN_FRAMES;  // a later freeze, say a spell card's
  for (int i = 0; i < CUT_IN_FRAMES + 5; ++i) CutInFrame();
  EXPECT_EQ(Player(1).hp, START_HP);
  EXPECT_EQ(g_ScreenShake, 0);
}

TEST_F(CutInTest, NoCutInOutlivesARoundStartOrABattleExit) {
  StartCutIn(100);
  RunRoundStart();
  EXPECT_EQ(g_CutInTimer, 0);

  StartCutIn(100);
  ClearBattleExitTimers();
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
}

}  // namespace
