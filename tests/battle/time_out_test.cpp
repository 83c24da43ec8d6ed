// The round time's countdown and the time-out decision.
#include "battle/time_out.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

using TimeOutTest = BattleTest;

// Each row resets the battle, sets the hold conditions and runs one UpdateRoundTime. The time
// drops by one (300 to 299) only when round end and freeze are zero, the round clock is at least
// 280 (279 holds it), time is left, and the time option is below 2 or story mode is on.
TEST_F(TimeOutTest, TheTimeCountsDownOnlyInTheFightWithALimitAndNothingHoldingIt) {
  struct Case {
    const char* what;
    int32_t roundEnd, freeze, clock, timeLeft, timeOption, story;
    int32_t after;
  };
  const Case cases[] = {
      {"fight, limit 60", 0, 0, 280, 300, 0, 0, 299},
      {"fight, limit 99", 0, 0, 5000, 9900, 1, 0, 9899},
      {"round end running", 5, 0, 400, 300, 0, 0, 300},
      {"freeze", 0, 1, 400, 300, 0, 0, 300},
      {"intro", 0, 0, 279, 300, 0, 0, 300},
      {"between rounds", 0, 0, -50, 300, 0, 0, 300},
      {"time up", 0, 0, 400, 0, 0, 0, 0},
      {"unlimited", 0, 0, 400, 9900, 2, 0, 9900},
      {"unlimited but story", 0, 0, 400, 9900, 2, 1, 9899},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetBattle();
    StartFight();
    g_RoundEndTimer = c.roundEnd;
    g_FreezeTimer = c.freeze;
    g_RoundClock = c.clock;
    g_TimeLeft = c.timeLeft;
    g_GameConfig.timeOption = c.timeOption;
    g_StoryMode = c.story;
    UpdateRoundTime();
    EXPECT_EQ(g_TimeLeft, c.after);
    // No row steps from one to zero, so none may start the round end. The "time up" row already
    // stands at zero and decides nothing more.
    EXPECT_EQ(g_RoundEndTimer, c.roundEnd);
  }
}

// One time-out row: the slots' hit points in slot order, and the one slot expected to get a round
// win.
struct Decision {
  std::vector<int32_t> hp;
  int32_t winner;  // slot, or -1 for nobody
};

TEST_F(TimeOutTest, TheSlotWithTheMostHitPointsWinsUnlessItIsTied) {
  // {150, 200, 200} ties at the top and nobody wins, while {150, 100, 100} goes to slot 0 because
  // ties below the top do not count. {-20, -10} gives nobody.
  const Decision cases[] = {
      {{200, 150}, 0},      {{150, 200}, 1},    {{150, 200, 200}, -1},  {{200, 200}, -1},
      {{150, 100, 100}, 0}, {{50, 50, 100}, 2}, {{100, 50, 50, 20}, 0}, {{0, 10}, 1},
      {{0, 0, 0}, -1},      {{-20, -10}, -1},   {{30, -5, 30, 31}, 3},
  };
  for (const Decision& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.hp));
    ResetBattle();
    StartFight(static_cast<int32_t>(c.hp.size()));
    for (size_t s = 0; s < c.hp.size(); ++s) Player(static_cast<int32_t>(s)).hp = c.hp[s];
    // With one step left, this update reaches zero and makes the decision.
    g_TimeLeft = 1;

    UpdateRoundTime();

    EXPECT_EQ(g_TimeLeft, 0);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_RoundWins[s], s == c.winner ? 1 : 0);
    // One win leaves g_MatchWinner at 0 under the fixture's settings. When set, it holds the
    // winning slot plus one, as the later tests show.
    EXPECT_EQ(g_MatchWinner, 0) << "two wins take the match";
    EXPECT_EQ(g_RoundResultGiven, 1);
    // Freeze and round end start even on a tie, so a round with no winner still ends.
    EXPECT_EQ(g_FreezeTimer, KO_FREEZE_FRAMES);
    EXPECT_EQ(g_RoundEndTimer, ROUND_END_FRAMES);
  }
}

TEST_F(TimeOutTest, TheDecisionProtectsTheLivingAndWinsTheMatchAsAKnockOutWould) {
  struct Case {
    int32_t winsOption, storyMode, winsBefore;
    bool match;
  };
  // Without story mode, option 0 ends the match on the first win, option 1 on the second, and
  // option 2 is still short at two. With story mode on, option 2 with no wins before takes the
  // match, but option 0 with one win before does not.
  const Case cases[] = {{0, 0, 0, true},  {1, 0, 0, false}, {1, 0, 1, true},
                        {2, 0, 1, false}, {2, 1, 0, true},  {0, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wins option " << c.winsOption << ", story " << c.storyMode
                                    << ", wins before " << c.winsBefore);
    ResetBattle();
    StartFight(3);
    g_GameConfig.winsOption = c.winsOption;
    g_StoryMode = c.storyMode;
    g_RoundWins[1] = c.winsBefore;
    Player(0).hp = 90;
    Player(1).hp = 120;
    Player(2).hp = 0;
    Player(2).state = STATE_GHOST_WALK;
    // The ghost's protection of 2 must stay as it is, while living slots 0 and 1 are set to 8.
    g_InvulnTimer[2] = 2;
    g_TimeLeft = 1;

    UpdateRoundTime();

    EXPECT_EQ(g_RoundWins[1], c.winsBefore + 1);
    // Slot 1 wins here, so a won match sets g_MatchWinner to 2.
    EXPECT_EQ(g_MatchWinner, c.match ? 2 : 0);
    EXPECT_EQ(g_MatchesWon[1], c.match ? 1 : 0);
    EXPECT_EQ(g_InvulnTimer[0], 8);
    EXPECT_EQ(g_InvulnTimer[1], 8);
    EXPECT_EQ(g_InvulnTimer[2], 2) << "a ghost is left as it is";
  }
}

TEST_F(TimeOutTest, InATeamBattleTheLeadersWholeTeamTakesTheRound) {
  StartFight(4);
  g_TeamMode = 1;
  g_GameConfig.winsOption = 0;
  const int32_t teams[] = {0, 1, 0, 1};
  // Team 0 holds 250 points against team 1's 200, yet team 1 takes the round. The decision follows
  // the single slot with the most points (slot 1, at 200), not a team total.
  const int32_t hp[] = {100, 200, 150, 0};
  for (int32_t s = 0; s < 4; ++s) {
    g_Team[s] = teams[s];
    Player(s).hp = hp[s];
  }
  Player(3).state = STATE_GHOST_IDLE;
  g_TimeLeft = 1;

  UpdateRoundTime();

  EXPECT_EQ(g_RoundWins[0], 0);
  EXPECT_EQ(g_RoundWins[1], 1);
  EXPECT_EQ(g_RoundWins[2], 0);
  EXPECT_EQ(g_RoundWins[3], 1) << "knocked out, but on the leading team";
  EXPECT_EQ(g_MatchesWon[1], 1);
  EXPECT_EQ(g_MatchesWon[3], 1);
  EXPECT_EQ(g_MatchWinner, 4) << "the team's last slot stands for it";
}

TEST_F(TimeOutTest, ARoundDecidedByTimeIsNotDecidedAgain) {
  StartFight();
  Player(0).hp = Player(1).hp = 120;
  g_TimeLeft = 1;
  // Equal points give a tie, yet the round still counts as decided.
  UpdateRoundTime();
  ASSERT_EQ(g_RoundWins[0] + g_RoundWins[1], 0) << "a tie";

  // A knock-out burst that ends with the round clock still running finds the
  // round over, and must not give it a second result.
  g_FreezeTimer = 0;
  Player(1).hp = 0;
  Player(1).state = STATE_KO_BURST;
  // A burst timer of 1 ends on this update and turns slot 1 into a ghost. That leaves slot 0 alone
  // standing, which must not count as a win in a round already decided.
  Player(1).timer = 1;
  UpdateBattleObjects();
  ASSERT_EQ(Player(1).state, STATE_GHOST_IDLE);
  EXPECT_EQ(g_RoundWins[0], 0);

  // Nor does the countdown decide it once more.
  g_RoundEndTimer = 0;
  // With no time left and the round end cleared, the countdown starts neither a freeze nor a new
  // round end.
  UpdateRoundTime();
  EXPECT_EQ(g_TimeLeft, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_RoundEndTimer, 0);
}

TEST_F(TimeOutTest, AResultAlreadyGivenIsNotGivenAgainByTheTime) {
  StartFight();
  Player(0).hp = 300;
  Player(1).hp = 10;
  g_RoundResultGiven = 1;
  g_TimeLeft = 1;

  UpdateRoundTime();

  EXPECT_EQ(g_RoundWins[0], 0);
  // Slot 0 leads by 290 points yet gets no win; only the round end timer starts.
  EXPECT_EQ(g_RoundEndTimer, ROUND_END_FRAMES) << "the round still ends";
}

}  // namespace
