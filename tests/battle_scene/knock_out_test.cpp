// Knock-outs, the burst, ghosts, round awards and the match decision.
#include <gtest/gtest.h>

#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle_scene/battle_scene.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"

namespace {

using KnockOutTest = BattleTest;

// A player whose next hit-slide update finds it without hit points.
void Stagger(int32_t slot, int32_t state = STATE_HIT_SLIDE) {
  // Negative hp makes the next state update treat the player as knocked out.
  Player(slot).state = state;
  Player(slot).hp = -5;
}

// A burst that ends in this frame's update.
void EndBurstNow(int32_t slot) {
  // A timer of 1 runs out in the update that follows.
  Player(slot).state = STATE_KO_BURST;
  Player(slot).timer = 1;
}

TEST_F(KnockOutTest, AKnockOutStartsTheBurstEndsThePowerUpAndDecidesATwoPlayerRound) {
  StartFight();
  Stagger(0);
  g_PowerUpFrames[0] = 400;

  UpdateBattleFrame();

  EXPECT_EQ(Player(0).state, STATE_KO_BURST);
  EXPECT_EQ(Player(0).timer, KO_BURST_FRAMES);
  EXPECT_EQ(Player(0).hp, 0);
  EXPECT_EQ(Player(0).hitCooldown, 1);  // 2, counted once by the common rules
  EXPECT_EQ(g_PowerUpFrames[0], 0);
  // Two-player round: the knock-out leaves one survivor, so the freeze and round end start at
  // once.
  EXPECT_EQ(g_ScreenShake, 20);
  EXPECT_EQ(g_FreezeTimer, KO_FREEZE_FRAMES);
  EXPECT_EQ(g_RoundEndTimer, ROUND_END_FRAMES);
}

TEST_F(KnockOutTest, AKnockdownKnockOutProtectsTheSurvivorsThroughTheirHitCooldown) {
  StartFight(3);
  Stagger(2, STATE_KNOCKDOWN);
  Player(1).state = STATE_GHOST_IDLE;

  UpdateBattleFrame();

  EXPECT_EQ(Player(2).state, STATE_KO_BURST);
  // The burst's own update decides the round, and only players still in get hit cooldown.
  EXPECT_EQ(Player(0).hitCooldown, 1);
  EXPECT_EQ(Player(1).hitCooldown, 0);  // already out
  EXPECT_EQ(g_FreezeTimer, KO_FREEZE_FRAMES);
}

TEST_F(KnockOutTest, TheBurstRunsItsCourseThenTheSurvivorTakesTheRoundAndAllComeBack) {
  StartFight();
  Stagger(0);
  Frame();
  // Frame() also draws, and the freeze counts down on the knock-out's own frame.
  Frames(KO_FREEZE_FRAMES - 1);  // the knock-out's own frame is the first of the freeze
  ASSERT_EQ(g_FreezeTimer, 0);

  Frame();                          // the burst's first update
  EXPECT_EQ(g_FlashTimer, 10 - 1);  // its frame's drawing already counted the flash once
  EXPECT_EQ(g_FlashLength, 20);
  EXPECT_EQ(Player(0).timer, KO_BURST_FRAMES - 1);
  int moved = 0;
  for (int k = 0; k < KO_PARTICLES; ++k) {
    const float dx = g_KoParticleX[0][k] - Player(0).x;
    const float dy = g_KoParticleY[0][k] - Player(0).y;
    // After one update every particle is within 7 px of the player and most have moved.
    EXPECT_LT(dx * dx + dy * dy, 7.0f * 7.0f);
    if (dx != 0.0f || dy != 0.0f) ++moved;
  }
  EXPECT_GT(moved, KO_PARTICLES / 2);

  // The burst ends on its last frame; the win goes to slot 1 only then.
  Frames(KO_BURST_FRAMES - 2);
  EXPECT_EQ(Player(0).state, STATE_KO_BURST);
  EXPECT_EQ(g_RoundWins[1], 0);
  Frame();
  EXPECT_EQ(Player(0).state, STATE_GHOST_IDLE);
  EXPECT_EQ(g_RoundWins[0], 0);
  EXPECT_EQ(g_RoundWins[1], 1);
  EXPECT_EQ(g_MatchWinner, 0);  // two wins needed
  EXPECT_EQ(g_RoundNumber, 1);
  // The round clock restarts at the gap value and counts up to 0 over 100 frames.
  EXPECT_EQ(g_RoundClock, ROUND_GAP_FRAMES);

  Frames(100);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(Player(0).state, STATE_GHOST_IDLE);  // out until the next round starts
  Frame();
  EXPECT_EQ(Player(0).state, STATE_IDLE);
  EXPECT_EQ(g_RoundStartWins[1], 1);
}

TEST_F(KnockOutTest, WithOneWinTheFirstRoundDecidesTheMatchAndTheResultFollowsAtClockZero) {
  g_GameConfig.winsOption = 0;
  StartFight();
  Stagger(1);
  int frames = 0;
  while (g_SceneId == SCENE_BATTLE && frames < 1000) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(g_SceneId, SCENE_VERSUS_RESULT);
  // One knock-out frame, the freeze, the burst, then the 100-frame gap before the result scene.
  EXPECT_EQ(frames, 1 + KO_FREEZE_FRAMES + KO_BURST_FRAMES + 100);
  // g_MatchWinner reads as the winning slot plus one, 0 while undecided.
  EXPECT_EQ(g_MatchWinner, 1);
  EXPECT_EQ(g_MatchesWon[0], 1);
  EXPECT_EQ(g_MatchesWon[1], 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
}

TEST_F(KnockOutTest, TheRoundGoesToTheFirstSurvivorOrToTheWholeWinningTeam) {
  struct Case {
    const char* name;
    int32_t players;
    int32_t teamMode;
    int32_t teams[4];
    int32_t states[4];  // -1: the burst ends in this update
    int32_t wins[4];
  };
  const Case cases[] = {
      {"last survivor", 3, 0, {}, {-1, STATE_GHOST_IDLE, STATE_IDLE, 0}, {0, 0, 1, 0}},
      {"nobody left", 2, 0, {}, {-1, -1, 0, 0}, {0, 0, 0, 0}},
      {"one of three out", 3, 0, {}, {-1, STATE_IDLE, STATE_IDLE, 0}, {0, 0, 0, 0}},
      {"team with a ghost",
       4,
       1,
       {0, 0, 1, 1},
       {STATE_IDLE, STATE_GHOST_WALK, STATE_GHOST_IDLE, -1},
       {1, 1, 0, 0}},
      {"team one wins", 4, 1, {0, 1, 0, 1}, {-1, STATE_IDLE, STATE_GHOST_IDLE, 0}, {0, 1, 0, 1}},
      {"other team modes are free-for-all", 2, 2, {0, 0}, {-1, STATE_IDLE, 0, 0}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a clean battle so wins and states from the last case do not carry
    // over.
    ResetBattle();
    StartFight(c.players);
    g_TeamMode = c.teamMode;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      g_Team[s] = c.teams[s];
      // A marked slot bursts out this update; other states are set directly.
      if (c.states[s] == -1) {
        EndBurstNow(s);
      } else {
        Player(s).state = c.states[s];
      }
    }
    UpdateBattleFrame();
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_RoundWins[s], c.wins[s]) << s;
  }
}

TEST_F(KnockOutTest, ABurstEndingInTheGapBeforeTheNextRoundAwardsNothing) {
  StartFight();
  // A negative round clock means the gap between rounds.
  g_RoundClock = -50;
  EndBurstNow(0);

  UpdateBattleFrame();

  EXPECT_EQ(Player(0).state, STATE_GHOST_IDLE);
  EXPECT_EQ(g_RoundWins[1], 0);
  EXPECT_EQ(g_InvulnTimer[0], 2);  // the common rules were skipped
}

TEST_F(KnockOutTest, TheMatchGoesToEveryMemberOfTheWinningTeamAndTheLastStandsAsWinner) {
  StartFight(4);
  g_TeamMode = 1;
  const int32_t teams[] = {0, 1, 0, 1};
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) g_Team[s] = teams[s];
  g_RoundWins[0] = g_RoundWins[2] = 1;
  Player(1).state = STATE_GHOST_IDLE;
  EndBurstNow(3);

  UpdateBattleFrame();

  EXPECT_EQ(g_RoundWins[0], 2);
  EXPECT_EQ(g_RoundWins[2], 2);
  EXPECT_EQ(g_MatchesWon[0], 1);
  EXPECT_EQ(g_MatchesWon[2], 1);
  // Slot 2, the last winning member credited, is stored as 3.
  EXPECT_EQ(g_MatchWinner, 3);
}

TEST_F(KnockOutTest, InStoryModeOneRoundWinsTheMatch) {
  StartFight();
  g_StoryMode = 1;
  g_GameConfig.winsOption = 2;
  CreditRoundWin(0);
  EXPECT_EQ(g_MatchWinner, 1);
  EXPECT_EQ(g_MatchesWon[0], 1);
}

TEST_F(KnockOutTest, AnEmptyTeamIsNotKnockedOut) {
  StartFight(3);
  // With no other team there is nobody to win, so no freeze or round end starts.
  g_TeamMode = 1;  // everybody in team 0
  Stagger(0);
  UpdateBattleFrame();
  EXPECT_EQ(Player(0).state, STATE_KO_BURST);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_RoundEndTimer, 0);
}

TEST_F(KnockOutTest, ARoundAlreadyEndingIsNotDecidedAgain) {
  StartFight(3);
  Player(1).state = STATE_GHOST_IDLE;
  g_RoundEndTimer = 50;
  Stagger(0);

  UpdateBattleFrame();

  EXPECT_EQ(Player(0).state, STATE_KO_BURST);
  EXPECT_EQ(g_FreezeTimer, 0);
  // The running round end is only counted down, not restarted.
  EXPECT_EQ(g_RoundEndTimer, 49);
}

TEST_F(KnockOutTest, ARoundWithAResultGivesNoSecondOne) {
  // A time-out has already named the winner of this round.
  StartFight();
  // With the result already given, neither the knock-out nor the burst's end credits a win.
  g_RoundResultGiven = 1;
  Stagger(0);
  UpdateBattleFrame();
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_RoundEndTimer, 0);

  EndBurstNow(0);
  UpdateBattleFrame();
  EXPECT_EQ(Player(0).state, STATE_GHOST_IDLE);
  EXPECT_EQ(g_RoundWins[1], 0);
}

TEST_F(KnockOutTest, TwoTeamsFallingTogetherGiveOneResult) {
  StartFight();
  g_TeamMode = 1;
  g_Team[1] = 1;
  EndBurstNow(0);
  EndBurstNow(1);

  UpdateBattleFrame();

  EXPECT_EQ(g_RoundWins[0], 0);
  // Both bursts end in one update; team 1's slot 1 gets the one win and nobody else scores.
  EXPECT_EQ(g_RoundWins[1], 1);
}

TEST_F(KnockOutTest, AGhostSteersByItsDirectionsAndStaysProtected) {
  struct Case {
    bool up, down, left, right;
    int32_t heading;  // -1: none
  };
  // Headings use 256 steps with 0 right, 64 up, 128 left and 192 down; up and right together give
  // 32. Opposite pairs alone give no heading.
  const Case cases[] = {
      {false, true, false, false, 192}, {false, true, false, true, 224},
      {false, true, true, true, 160},   {true, false, false, false, 64},
      {true, false, false, true, 32},   {true, false, true, false, 96},
      {false, false, true, false, 128}, {false, false, false, true, 0},
      {true, true, true, false, 128},   {false, false, true, true, -1},
      {true, true, false, false, -1},   {false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
    ResetBattle();
    StartFight();
    Player(0).state = STATE_GHOST_IDLE;
    Player(0).heading = 7;
    Player(0).timer = 5;
    HoldDirections(0, c.up, c.down, c.left, c.right);

    UpdateBattleFrame();

    const bool steers = c.heading >= 0;
    EXPECT_EQ(Player(0).heading, steers ? c.heading : 7);
    EXPECT_EQ(Player(0).state, steers ? STATE_GHOST_WALK : STATE_GHOST_IDLE);
    // Walking counts the timer up; the attack input counts it down again.
    EXPECT_EQ(Player(0).timer, steers ? 5 : 0);
    EXPECT_EQ(g_InvulnTimer[0], 1);  // 2, counted once by the common rules
  }
}

TEST_F(KnockOutTest, AnAttackingGhostKeepsItsStateAndAHeldOneItsHeading) {
  StartFight();
  Player(0).state = STATE_GHOST_ATTACK_MOVING;
  // While the attack timer runs, no direction change replaces the attack state.
  Player(0).timer = 10;  // the attack still runs
  Player(1).state = STATE_GHOST_IDLE;
  Player(1).noMoveFlag = 1;
  Player(1).heading = 40;
  HoldDirections(0, false, false, false, false);
  HoldDirections(1, false, false, true, false);

  UpdateBattleFrame();

  EXPECT_EQ(Player(0).state, STATE_GHOST_ATTACK_MOVING);
  EXPECT_EQ(Player(1).state, STATE_GHOST_WALK);
  // The hold flag keeps heading 40 even though holding left starts the walk.
  EXPECT_EQ(Player(1).heading, 40);
}

}  // namespace
