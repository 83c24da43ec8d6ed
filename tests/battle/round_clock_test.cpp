// The round clock and intro, the round end with its slow motion, and what
// follows a story round.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/round_rules.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

using RoundClockTest = BattleTest;

// At clock 0 the round starts: hit points are restored, a ghost walker goes back to idle, and the
// round-end timer is cleared. The scene clock restarts, and only then does the round clock
// advance.
TEST_F(RoundClockTest, ClockZeroStartsTheRoundAndRestartsTheSceneClock) {
  Player(0).hp = 10;
  Player(1).state = STATE_GHOST_WALK;
  g_RoundEndTimer = 7;
  g_RoundClock = 0;
  g_SceneClock = 500;

  EXPECT_EQ(RunRoundClock(), RoundClockOutcome::kGoOn);

  EXPECT_EQ(Player(0).hp, START_HP);
  EXPECT_EQ(Player(1).state, STATE_IDLE);
  EXPECT_EQ(g_RoundEndTimer, 0);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_RoundClock, 1);
}

TEST_F(RoundClockTest, TheTimeShowsFullThroughTheIntroByTheTimeOption) {
  struct Case {
    int32_t timeOption;
    int32_t storyMode;
    int32_t clock;
    int32_t expected;
  };
  // Time option 0 fills 6000, while option 1, option 2 or story mode fill 9900. The time is
  // refilled on every clock from 0 to 299. At 300, and at negative clocks, g_TimeLeft is left at
  // 5.
  const Case cases[] = {
      {0, 0, 0, 6000},   {1, 0, 0, 9900}, {2, 0, 150, 9900}, {0, 1, 150, 9900},
      {0, 0, 299, 6000}, {0, 0, 300, 5},  {1, 0, -5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    g_GameConfig.timeOption = c.timeOption;
    g_StoryMode = c.storyMode;
    g_RoundClock = c.clock;
    g_TimeLeft = 5;
    RunRoundClock();
    EXPECT_EQ(g_TimeLeft, c.expected);
    EXPECT_EQ(g_RoundClock, c.clock + 1);
  }
}

TEST_F(RoundClockTest, TheClockBeforeANewRoundAsksForTheCrossFade) {
  // A clock of -1 is the last frame before a round; stepping it to 0 raises g_CaptureRequest.
  StartFight();
  g_RoundClock = -1;
  RunRoundClock();
  EXPECT_EQ(g_CaptureRequest, 1);
  EXPECT_EQ(g_RoundClock, 0);
}

TEST_F(RoundClockTest, TheClockRunsThroughAFreezeButNotUnderTheContinueScreen) {
  StartFight();
  g_FreezeTimer = 2;
  RunRoundClock();
  // StartFight leaves the clock at 400, and a freeze still lets it advance.
  EXPECT_EQ(g_RoundClock, 401);

  g_ContinueScreen = 1;
  RunRoundClock();
  // The continue screen holds the clock where it is.
  EXPECT_EQ(g_RoundClock, 401);
}

// With a winner set, clock 0 returns kMatchOver instead of starting a round: hit points stay at 10
// and the clock stays at 0.
TEST_F(RoundClockTest, AWonMatchEndsTheRoundClockAtZeroWithoutARoundStart) {
  StartFight();
  Player(0).hp = 10;
  g_MatchWinner = 2;
  g_RoundClock = 0;
  g_SceneClock = 900;

  EXPECT_EQ(RunRoundClock(), RoundClockOutcome::kMatchOver);

  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(Player(0).hp, 10);
}

TEST_F(RoundClockTest, TheAttractDemoStartsItsNextRoundPastAWonMatch) {
  g_AttractTimer = 2000;
  g_MatchWinner = 1;
  g_RoundClock = 0;
  g_SceneClock = 900;

  // A running attract timer outranks the winner, so the round starts as usual and the scene clock
  // is not reset.
  EXPECT_EQ(RunRoundClock(), RoundClockOutcome::kGoOn);

  EXPECT_EQ(g_SceneClock, 900);
  EXPECT_EQ(Player(0).hp, START_HP);
  EXPECT_EQ(g_RoundClock, 1);
}

TEST_F(RoundClockTest, TheRoundEndWaitsForTheFreezeThenSlowsDownAndCountsToTheGap) {
  StartFight();
  g_RoundEndTimer = ROUND_END_FRAMES;
  g_FreezeTimer = 2;

  // While frozen, the countdown holds at 120 and every slot gets 100 frames of invulnerability.
  RunRoundEndCountdown();
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_RoundEndTimer, 120);
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_InvulnTimer[s], 100);

  g_FreezeTimer = 0;
  // The first unfrozen step starts 30 frames of slow motion and takes the timer down by one.
  RunRoundEndCountdown();
  EXPECT_EQ(g_SlowMotionFrames, 30);
  EXPECT_EQ(g_RoundEndTimer, 119);
  for (int i = 0; i < 118; ++i) RunRoundEndCountdown();
  EXPECT_EQ(g_RoundEndTimer, 1);
  EXPECT_EQ(g_RoundNumber, 0);
  // When the timer reaches 0, the round number advances and the clock is set back to the gap
  // before the next round.
  RunRoundEndCountdown();
  EXPECT_EQ(g_RoundEndTimer, 0);
  EXPECT_EQ(g_RoundNumber, 1);
  EXPECT_EQ(g_RoundClock, ROUND_GAP_FRAMES);
}

TEST_F(RoundClockTest, APowerUpOfCharacterFiveRestsWhenTheRoundEnds) {
  StartFight();
  Player(0).characterId = 5;
  Player(1).characterId = 5;
  g_PowerUpFrames[0] = g_PowerUpFrames[1] = 500;
  Player(1).state = STATE_SKILL;
  g_RoundEndTimer = 60;
  g_FreezeTimer = 1;

  // One step is enough even while frozen. The slot-0 character 5 is sent into a charge with an
  // upward vz and 8000 charge frames, and its power-up ends. A character 5 in the skill state
  // keeps its state and power-up.
  RunRoundEndCountdown();

  EXPECT_EQ(Player(0).state, STATE_CHARGE);
  EXPECT_EQ(Player(0).vz, -3.0f);
  EXPECT_EQ(g_PowerUpFrames[0], 0);
  EXPECT_EQ(g_ChargeFrames[0], 8000);
  EXPECT_EQ(Player(1).state, STATE_SKILL);
  EXPECT_EQ(g_PowerUpFrames[1], 500);
}

TEST_F(RoundClockTest, AStoryRoundEndLeadsToTheNextDialogueOrTheContinueScreen) {
  struct Case {
    int32_t stage;
    int32_t winner;
    int32_t stageAfter;
    int32_t phaseAfter;
    int32_t winnerAfter;
    int32_t continueScreen;
    int32_t roundNumber;
  };
  // Columns: stage, winner, then the expected stage, phase, winner, continue screen and round
  // number. Phase 119 comes with a story fade of 32.
  const Case cases[] = {
      {3, 1, 4, 119, 1, 0, 1},  // won: on to the next stage's dialogue
      {1, 2, 2, 119, 1, 0, 1},  // the first stage lost goes on all the same
      {3, 2, 3, 0, 2, 1, 0},    // lost: the continue screen, the round again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ResetBattle();
    StartFight();
    g_StoryMode = 1;
    g_StoryStage = c.stage;
    g_MatchWinner = c.winner;
    g_RoundEndTimer = 1;

    RunRoundEndCountdown();

    EXPECT_EQ(g_StoryStage, c.stageAfter);
    EXPECT_EQ(g_StoryPhase, c.phaseAfter);
    EXPECT_EQ(g_MatchWinner, c.winnerAfter);
    EXPECT_EQ(g_ContinueScreen, c.continueScreen);
    EXPECT_EQ(g_RoundNumber, c.roundNumber);
    EXPECT_EQ(g_StoryFade, c.phaseAfter == 119 ? 32 : 0);
  }
}

}  // namespace
