// The battle frame's order and its ways out: the freeze and the continue
// screen holding the objects, the draw after the round clock, the match
// exit, the attract demo's end and the story sequence.
#include "battle_scene/battle_scene.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/attract_demo.h"
#include "platform/headless/headless.h"
#include "shell/main_loop.h"

namespace {

using BattleSceneTest = BattleTest;

TEST_F(BattleSceneTest, TheFreezeStopsTheObjectsButNotTheClock) {
  StartFight();
  g_InvulnTimer[0] = 5;
  g_FreezeTimer = 2;
  const int32_t sceneClock = g_SceneClock;

  Frame();
  EXPECT_EQ(g_RoundClock, 401);
  EXPECT_EQ(g_InvulnTimer[0], 5);
  EXPECT_EQ(g_SceneClock, sceneClock);
  Frame();
  Frame();
  EXPECT_EQ(g_RoundClock, 403);
  EXPECT_EQ(g_InvulnTimer[0], 4);
  EXPECT_EQ(g_SceneClock, sceneClock + 1);
}

TEST_F(BattleSceneTest, TheContinueScreenStopsTheObjectsAndTheClock) {
  StartFight();
  g_InvulnTimer[0] = 5;
  g_ContinueScreen = 1;
  Frames(3);
  EXPECT_EQ(g_RoundClock, 400);
  EXPECT_EQ(g_InvulnTimer[0], 5);
}

TEST_F(BattleSceneTest, TheDrawCountsDownTheTimeTheRoundClockSetFullInTheSameFrame) {
  // The draw counts the time down once the clock it sees has reached the
  // fight (280): from clock 279 on the time set full loses one at once,
  // after the display has read it full.
  const int32_t clocks[] = {278, 279, 299};
  for (int32_t clock : clocks) {
    SCOPED_TRACE(clock);
    g_GameConfig.timeOption = 0;
    g_RoundClock = clock;
    UpdateBattleFrame();
    EXPECT_EQ(g_TimeLeft, clock < 279 ? 6000 : 5999);
  }
}

TEST_F(BattleSceneTest, AWonMatchLeavesForTheResultAtClockZeroWithNoClockLeftRunning) {
  StartFight();
  Player(0).hp = 10;
  g_MatchWinner = 2;
  g_RoundClock = 0;
  g_FreezeTimer = 30;
  g_SlowMotionFrames = 12;
  g_CutInTimer = 90;

  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_VERSUS_RESULT);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
  EXPECT_EQ(g_CutInTimer, 0);
  EXPECT_EQ(Player(0).hp, 10);  // no round start on the way out
}

TEST_F(BattleSceneTest, TheAttractDemoPlaysOnPastAWonMatch) {
  g_AttractTimer = 2000;
  g_MatchWinner = 1;
  g_RoundClock = 0;

  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(g_AttractTimer, 2001);
}

TEST_F(BattleSceneTest, TheAttractDemoEndsOnTheFirstFrameAfterTheInputIsReleased) {
  StartFight();
  for (int32_t& cpu : g_CpuControlled) cpu = 1;
  g_AttractTimer = 6000;
  g_FreezeTimer = 20;
  g_SlowMotionFrames = 5;

  kit::headless::SetKeyDown(KEY_Z, true);
  UpdateBattleFrame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_DEMO_END - 1);
  UpdateBattleFrame();
  EXPECT_EQ(g_AttractTimer, ATTRACT_DEMO_END - 1);
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);

  kit::headless::SetKeyDown(KEY_Z, false);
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

TEST_F(BattleSceneTest, TheStorySequenceStartsTheRoundAtItsSecondPhase) {
  g_StoryMode = 1;
  g_StoryStage = 3;
  g_StoryPhase = 1;
  g_AppearCounter[2] = 5;
  Player(0).hp = 1;

  UpdateBattleFrame();

  EXPECT_EQ(g_StoryPhase, 2);
  EXPECT_EQ(Player(0).hp, START_HP);
  EXPECT_EQ(g_AppearCounter[2], 6);
  EXPECT_EQ(g_AppearCounter[0], 0);
  EXPECT_EQ(g_RoundClock, 0);
}

TEST_F(BattleSceneTest, AStoryStagesLastBattleLeavesForTheTallyWithNoClockLeftRunning) {
  g_StoryMode = 1;
  g_StoryStage = 4;
  g_StoryPhase = 121;
  g_StoryFade = 32;
  g_RoundClock = 50;
  g_FreezeTimer = 10;
  g_SlowMotionFrames = 10;

  UpdateBattleFrame();

  EXPECT_EQ(g_SceneId, SCENE_STORY_TALLY);
  EXPECT_EQ(g_StoryPhase, 1);
  EXPECT_EQ(g_StoryFade, 0);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_SlowMotionFrames, 0);
}

}  // namespace
