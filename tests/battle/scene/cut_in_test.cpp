// The special-attack cut-in: its thumps, its blow, and its life inside the
// freeze it runs in.
#include <gtest/gtest.h>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/round_start.h"
#include "battle/scene/battle_scene.h"
#include "core/attack_tables.h"
#include "core/loop_state.h"
#include "core/selection_state.h"

namespace {

class CutInTest : public BattleTest {
 protected:
  // Slot 0 is the attacker and slot 1 the victim. The blow's damage is fixed at 100, and the
  // caller's freeze decides how long the cut-in can run.
  void StartCutIn(int32_t freeze) {
    StartFight();
    // Attack numbers start at 1, so attack 6 sits at index 5.
    g_AttackTables[0].attacks[CUT_IN_ATTACK - 1].damage = 100;
    g_CutInAttacker = 0;
    g_CutInVictim = 1;
    g_CutInTimer = CUT_IN_FRAMES;
    g_FreezeTimer = freeze;
  }

  static constexpr int32_t CUT_IN_ATTACK = 6;
};

// The first thump shakes the screen by 4 once the timer has passed 255. The second, at 104, shakes
// it by 40. The blow lands on the frame that takes the timer from 1 to 0, and it ends the freeze
// too.
TEST_F(CutInTest, TheCutInThumpsThenStrikesAsItsFreezeEnds) {
  StartCutIn(CUT_IN_FRAMES);
  Frames(CUT_IN_FRAMES - 255);
  EXPECT_EQ(g_ScreenShake, 0);
  Frame();
  EXPECT_EQ(g_ScreenShake, 4);
  // Each thump's shake dies away one step per drawn frame before the next.
  Frames(255 - 104 - 1);
  EXPECT_EQ(g_ScreenShake, 0);
  Frame();
  EXPECT_EQ(g_ScreenShake, 40);
  Frames(102);
  EXPECT_EQ(g_CutInTimer, 1);
  EXPECT_EQ(Player(1).hp, START_HP);

  Frame();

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
  // Each power step lowers the blow by a tenth of its 100 base damage: 0 gives 120 and 4 gives 80.
  const Case cases[] = {{0, 120}, {1, 110}, {2, 100}, {3, 90}, {4, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    ResetBattle();
    StartCutIn(1);
    g_CutInTimer = 1;
    g_HandicapPower[1] = c.power;
    UpdateBattleFrame();
    EXPECT_EQ(Player(1).hp, START_HP - c.damage);
  }
}

TEST_F(CutInTest, ACutInCutShortByAShorterFreezeNeverComesBack) {
  StartCutIn(KO_FREEZE_FRAMES);
  Frames(KO_FREEZE_FRAMES - 1);
  // The cut-in counts down together with the freeze, one step per frame.
  EXPECT_EQ(g_CutInTimer, CUT_IN_FRAMES - KO_FREEZE_FRAMES + 1);
  Frame();
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_CutInTimer, 0);

  g_ScreenShake = 0;
  // A new freeze alone doesn't restart the cut-in: no blow lands and nothing shakes.
  g_FreezeTimer = CUT_IN_FRAMES;  // a later freeze, say a spell card's
  Frames(CUT_IN_FRAMES + 5);
  EXPECT_EQ(Player(1).hp, START_HP);
  EXPECT_EQ(g_ScreenShake, 0);
}

TEST_F(CutInTest, NoCutInOutlivesARoundStartOrABattleExit) {
  StartCutIn(100);
  RunRoundStart();
  EXPECT_EQ(g_CutInTimer, 0);

  StartCutIn(100);
  // A battle exit clears the cut-in and the freeze it runs in.
  ClearBattleExitTimers();
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
}

}  // namespace
