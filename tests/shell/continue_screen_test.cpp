// The continue screen after a lost story battle: the overlay's build-up,
// the choice between retrying and giving up, and what each choice resets.
#include "story/continue_screen.h"

#include <gtest/gtest.h>

#include "battle/round_start.h"
#include "core/battle_objects.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"
#include "shell/main_loop.h"
#include "shell/scenes.h"
#include "story/story_run.h"
#include "story/story_scene_fixture.h"
#include "support/step_while.h"

namespace {

constexpr uint32_t PAINT = 0xC0A080;

class ContinueScreen : public StorySceneTest {
 protected:
  void SetUp() override {
    StorySceneTest::SetUp();
    // Into the battle and out of it, as the game runs its scenes.
    runScene_ = RunScene;
    UseStandinData();
    BeginStoryRun(3);
    // The battle of stage 3 has been lost and its round has ended.
    g_StoryPhase = 0;
    RunRoundStart();
    g_RoundClock = -100;
    g_MatchWinner = 2;
    g_RoundWins[1] = 1;
    g_Score[0] = 5000;
    g_Score[1] = 300;
    g_Players[0].hp = 0;
    g_Players[0].state = STATE_GHOST_IDLE;
    g_ContinueScreen = 1;
  }

  // Overlay frames with these inputs, as the battle frame's drawing runs it.
  static void Overlay(std::initializer_list<Held> held = {}) {
    HoldOnly(held);
    UpdateContinueScreen();
  }
  static void OverlayUntil(int32_t n) {
    ASSERT_TRUE(testsupport::StepWhile([n] { return g_ContinueScreen < n; }, [] { Overlay(); },
                                       n + 1000, "the continue screen stands still"));
  }
};

TEST_F(ContinueScreen, ChoicesAreTakenFromItsFortyNinthFrame) {
  for (int32_t n = 1; n < 49; ++n) {
    Overlay({{0, IN_B1}, {0, IN_RIGHT}});
    ASSERT_EQ(g_ContinueScreen, n + 1);
    ASSERT_EQ(g_FreezeTimer, 1);
    ASSERT_EQ(g_ContinueCursor, 0);
  }
  Overlay({{0, IN_RIGHT}});
  EXPECT_EQ(g_ContinueCursor, 1);
  Overlay({{0, IN_RIGHT, 2}, {0, IN_LEFT, 5}});
  EXPECT_EQ(g_ContinueCursor, 1) << "only presses move the cursor";
  Overlay({{0, IN_LEFT}});
  EXPECT_EQ(g_ContinueCursor, 0);
  Overlay({{1, IN_B1}, {0, IN_B1, 2}});
  EXPECT_EQ(g_ContinueScreen, 53) << "only slot 0's press chooses";
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
}

TEST_F(ContinueScreen, RetryRestartsTheBattleFromItsIntroWithTheScoreFromNothing) {
  OverlayUntil(60);
  Overlay({{0, IN_B1}});
  EXPECT_EQ(g_ContinueScreen, 0);
  EXPECT_EQ(g_CaptureRequest, 1);
  EXPECT_EQ(g_RoundClock, 0);
  EXPECT_EQ(g_MatchWinner, 0);
  EXPECT_EQ(g_Score[0], 0);
  EXPECT_EQ(g_Score[1], 300);
  EXPECT_EQ(g_RoundWins[1], 0);
  EXPECT_EQ(g_Players[0].hp, 350);
  EXPECT_EQ(g_Players[0].state, STATE_IDLE);
  EXPECT_EQ(g_Players[0].x, 270.0f) << "the stage's start position";
  // The battle goes on from its round intro, without the dialogue.
  g_CaptureRequest = 0;
  Frames(3);
  EXPECT_EQ(g_StoryPhase, 0);
  EXPECT_EQ(g_RoundClock, 3);
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
}

TEST_F(ContinueScreen, GivingUpLeavesForTheGameOverPictureWithNothingLeftBehind) {
  const int32_t portrait = g_StoryPortraits[0];
  ASSERT_GT(portrait, 0);
  OverlayUntil(49);
  Overlay({{0, IN_RIGHT}});
  Overlay({{0, IN_B1}});
  EXPECT_EQ(g_SceneId, SCENE_STORY_GAME_OVER);
  EXPECT_EQ(g_SceneClock, 0);
  EXPECT_EQ(g_CaptureRequest, 1);
  EXPECT_EQ(g_FreezeTimer, 0);
  EXPECT_EQ(g_StoryPhase, 0);
  EXPECT_EQ(g_StoryFade, 0);
  EXPECT_EQ(g_RoundClock, 0);
  for (const int32_t cpu : g_CpuControlled) EXPECT_EQ(cpu, 0);
  EXPECT_EQ(DeleteImage(portrait, 0), -1) << "the portraits are still held";
  EXPECT_GT(MenuImage(MENU_BGT03), 0) << "the menu set is not loaded";
  // A later battle must not open under a stale overlay.
  EXPECT_EQ(g_ContinueScreen, 0);
  Frame();
  EXPECT_EQ(Pixel(330, 245), CellColor("Resource\\g_o.dat", 0))
      << "the next frame does not show the give-up picture";
}

TEST_F(ContinueScreen, TheOverlayDarkensThenShowsTheChosenOneBrighter) {
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, 0xFF000000u | PAINT, 1);
  Overlay();
  // n = 1: the darkening alone, 10/255 of (255, 128, 32) taken away.
  EXPECT_EQ(Pixel(5, 5), Blend(PAINT, BLEND_SUBTRACT, 10, 0xFF8020));
  OverlayUntil(60);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, 0xFF000000u, 1);
  Overlay();
  // Over black: the backdrop added at 80 and pulled toward dark blue, each
  // choice added at 128, the chosen one twice.
  const uint32_t backdrop = Blend(Blend(0, BLEND_ADD, 80, CellColor("Resource\\cont01.dat", 0)),
                                  BLEND_SUBTRACT, 255, 0xFF8020);
  const uint32_t retry = CellColor("Resource\\cont03.dat", 0);
  const uint32_t giveUp = CellColor("Resource\\cont03.dat", 1);
  EXPECT_EQ(Pixel(280, 245), Blend(Blend(backdrop, BLEND_ADD, 128, retry), BLEND_ADD, 128, retry));
  EXPECT_EQ(Pixel(410, 245), Blend(backdrop, BLEND_ADD, 128, giveUp));
}

// With half-rate presentation the battle, and the overlay with it, runs its
// drawing on even frames only; presses made on the odd frames count too.
TEST_F(ContinueScreen, WithHalfRatePresentationPressesOnUndrawnFramesCount) {
  g_DisplayConfig.halfRatePresent = 1;
  for (int32_t f = 0; f < 200 && g_ContinueScreen < 50; ++f) Frame();
  ASSERT_GE(g_ContinueScreen, 50);
  if ((g_FrameCounter & 1) == 0) Frame();
  const int32_t n = g_ContinueScreen;
  Frame({{0, IN_RIGHT}});
  ASSERT_EQ(g_ContinueScreen, n) << "the overlay ran on an odd frame";
  Frame({{0, IN_RIGHT, 2}});
  EXPECT_EQ(g_ContinueCursor, 1);
  Frame({{0, IN_RIGHT, 3}});
  Frame({{0, IN_LEFT, 1}});
  Frame({{0, IN_LEFT, 2}});
  EXPECT_EQ(g_ContinueCursor, 0);
  Frame({{0, IN_LEFT, 3}});
  Frame({{0, IN_B1}});
  Frame({{0, IN_B1, 2}});
  EXPECT_EQ(g_ContinueScreen, 0) << "the retry was not taken";
}

TEST_F(ContinueScreen, ALostStoryBattleRaisesTheOverlayAndHoldsTheRoundClock) {
  g_ContinueScreen = 0;
  g_RoundClock = 2000;
  g_RoundEndTimer = 1;
  Frame();
  EXPECT_EQ(g_ContinueScreen, 1);
  Frames(5);
  EXPECT_EQ(g_RoundClock, -100);
  EXPECT_GT(g_ContinueScreen, 1);
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
}

}  // namespace
