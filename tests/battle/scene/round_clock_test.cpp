// The round clock and intro, the freeze and the continue screen, the round
// end with its slow motion, the match exit, the attract demo's end and the
// story sequence.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/scene/battle_scene.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/attract_demo.h"
#include "platform/headless/headless.h"

namespace {

using RoundClockTest = BattleTest;

// Same as the clock-only case, but run through the whole frame, so the scene clock is restarted by
// the frame itself.
TEST_F(RoundClockTest, ClockZeroStartsTheRoundAndRestartsTheSceneClock) {
  Player(0).hp = 10;
  Player(1).state = STATE_GHOST_WALK;
  g_RoundEndTimer = 7;
  g_RoundClock = 0;
  g_SceneClock = 500;

  UpdateBattleFrame();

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
  // The frame's draw counts the time down once the clock it sees has reached
  // the fight (280): from clock 279 on the time set full loses one at once,
  // after the display has read it full, and from clock 300 on it is no
  // longer set.
  const Case cases[] = {
      {0, 0, 0, 6000},   {1, 0, 0, 9900},   {2, 0, 150, 9900}, {0, 1, 150, 9900},
      {0, 0, 278, 6000}, {0, 0, 299, 5999}, {0, 0, 300, 4},    {1, 0, -5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    g_GameConfig.timeOption = c.timeOption;
    g_StoryMode = c.storyMode;
    g_RoundClock = c.clock;
    g_TimeLeft = 5;
    // A single frame runs the update and then the draw, so any countdown in the draw is already in
    // g_TimeLeft.
    UpdateBattleFrame();
    EXPECT_EQ(g_TimeLeft, c.expected);
    EXPECT_EQ(g_RoundClock, c.clock + 1);
  }
}

TEST_F(RoundClockTest, TheClockBeforeANewRoundAsksForTheCrossFade) {
  StartFight();
  g_RoundClock = -1;
  UpdateBattleFrame();
  EXPECT_EQ(g_CaptureRequest, 1);
  EXPECT_EQ(g_RoundClock, 0);
}

TEST_F(RoundClockTest, TheFreezeStopsTheObjectsButNotTheClock) {
  StartFight();
  g_InvulnTimer[0] = 5;
  g_FreezeTimer = 2;
  const int32_t sceneClock = g_SceneClock;

  // During a freeze the round clock still advances, but the invulnerability timer and the scene
  // clock do not.
  Frame();
  EXPECT_EQ(g_RoundClock, 401);
  EXPECT_EQ(g_InvulnTimer[0], 5);
  EXPECT_EQ(g_SceneClock, sceneClock);
  // The freeze runs out after the second frame. The third frame moves the objects again and
  // advances the scene clock by one.
  Frame();
  Frame();
  EXPECT_EQ(g_RoundClock, 403);
  EXPECT_EQ(g_InvulnTimer[0], 4);
  EXPECT_EQ(g_SceneClock, sceneClock + 1);
}

TEST_F(RoundClockTest, TheContinueScreenStopsTheObjectsAndTheClock) {
  StartFight();
  g_InvulnTimer[0] = 5;
  g_ContinueScreen = 1;
  // Three frames pass with the clock still at 400 and the objects held, unlike a freeze.
  Frames(3);
  EXPECT_EQ(g_RoundClock, 400);
  EXPECT_EQ(g_InvulnTimer[0], 5);
}

TEST_F(RoundClockTest, TheRoundEndWaitsForTheFreezeThenSlowsDownAndCountsToTheGap) {
  StartFight();
  g_RoundEndTimer = ROUND_END_FRAMES;
  g_FreezeTimer = 2;

  UpdateBattleFrame();
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_RoundEndTimer, 120);
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_InvulnTimer[s], 100);
  // Two frames run the freeze out, so the next update starts the slow motion.
  Frames(2);
  ASSERT_EQ(g_FreezeTimer, 0);

  UpdateBattleFrame();
  EXPECT_EQ(g_SlowMotionFrames, 30);
  EXPECT_EQ(g_RoundEndTimer, 119);
  Frames(118);
  EXPECT_EQ(g_RoundEndTimer, 1);
  EXPECT_EQ(g_RoundNumber, 0);
  // This last frame of the countdown sets the clock to the gap; Frame adds nothing to the round
  // clock.
  Frame();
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

  // The character 5 rest happens on the very first update, even though a freeze is still running.
  UpdateBattleFrame();

  EXPECT_EQ(Player(0).state, STATE_CHARGE);
  EXPECT_EQ(Player(0).vz, -3.0f);
  EXPECT_EQ(g_PowerUpFrames[0], 0);
  EXPECT_EQ(g_ChargeFrames[0], 8000);
  EXPECT_EQ(Player(1).state, STATE_SKILL);
  EXPECT_EQ(g_PowerUpFrames[1], 500);
}

TEST_F(RoundClockTest, AWonMatchLeavesForTheResultAtClockZeroWithNoClockLeftRunning) {
  StartFight();
  Player(0).hp = 10;
  g_MatchWinner = 2;
  g_RoundClock = 0;
  g_FreezeTimer = 30;
  g_SlowMotionFrames = 12;
  g_CutInTimer = 90;

  // Leaving for the result screen clears the freeze, the slow motion and the cut-in, so none of
  // them runs on into the next scene.
  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_VERSUS_RESULT);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(Player(0).hp, 10);  // no round start on the way out
}

TEST_F(RoundClockTest, TheAttractDemoPlaysOnPastAWonMatch) {
  g_AttractTimer = 2000;
  g_MatchWinner = 1;
  g_RoundClock = 0;
  g_SceneClock = 900;

  // A running attract timer keeps the battle scene, starts the round and counts itself up by one.
  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(g_SceneClock, 900);
  EXPECT_EQ(Player(0).hp, START_HP);
  EXPECT_EQ(g_AttractTimer, 2001);
}

TEST_F(RoundClockTest, TheAttractDemoEndsOnTheFirstFrameAfterTheInputIsReleased) {
  StartFight();
  for (int32_t& cpu : g_CpuControlled) cpu = 1;
  g_AttractTimer = 6000;
  g_FreezeTimer = 20;
  g_SlowMotionFrames = 5;

  // A key press moves the attract timer to one frame before its end, where it stays while the key
  // is held.
  kit::headless::SetKeyDown(KEY_Z, true);
  UpdateBattleFrame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_DEMO_END - 1);
  UpdateBattleFrame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_DEMO_END - 1);
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);

  kit::headless::SetKeyDown(KEY_Z, false);
  // On the first frame after the release, the demo goes to the opening logo. It zeroes the clocks,
  // freeze and slow motion, asks for the cross-fade, and hands every slot back from CPU control.
  UpdateBattleFrame();
  EXPECT_EQ(g_SceneId, SCENE_OPENING_LOGO);
  EXPECT_EQ(g_AttractTimer, 0);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_CaptureRequest, 1);
  for (int32_t cpu : g_CpuControlled) EXPECT_EQ(cpu, 0);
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
  // number.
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

    UpdateBattleFrame();

    EXPECT_EQ(g_StoryStage, c.stageAfter);
    EXPECT_EQ(g_StoryPhase, c.phaseAfter);
    EXPECT_EQ(g_MatchWinner, c.winnerAfter);
    EXPECT_EQ(g_ContinueScreen, c.continueScreen);
    EXPECT_EQ(g_RoundNumber, c.roundNumber);
    EXPECT_EQ(g_StoryFade, c.phaseAfter == 119 ? 32 : 0);
  }
}

TEST_F(RoundClockTest, TheStorySequenceStartsTheRoundAtItsSecondPhase) {
  g_StoryMode = 1;
  g_StoryStage = 3;
  g_StoryPhase = 1;
  g_AppearCounter[2] = 5;
  Player(0).hp = 1;

  // Phase 1 moves to phase 2 and runs a round start. The appear counter at index 2 (stage 3) rises
  // by one, and index 0 is left alone.
  UpdateBattleFrame();

  EXPECT_EQ(g_StoryPhase, 2);
  EXPECT_EQ(Player(0).hp, START_HP);
  EXPECT_EQ(g_AppearCounter[2], 6);
  EXPECT_EQ(g_AppearCounter[0], 0);
  EXPECT_EQ(g_RoundClock, 0);
}

TEST_F(RoundClockTest, AStoryStagesLastBattleLeavesForTheTallyWithNoClockLeftRunning) {
  g_StoryMode = 1;
  g_StoryStage = 4;
  g_StoryPhase = 121;
  g_StoryFade = 32;
  g_RoundClock = 50;
  g_FreezeTimer = 10;
  g_SlowMotionFrames = 10;

  // Phase 121 on stage 4 leaves for the tally. It resets the phase to 1 and clears the fade, the
  // round clock, the freeze and the slow motion.
  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_STORY_TALLY);
  EXPECT_EQ(g_StoryPhase, 1);
  EXPECT_EQ(g_StoryFade, 0);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
}

}  // namespace
