// The tally after a won story battle: the bonus, the score's count-up, the
// exit into the next stage or the ending, and what it draws.
#include "story/story_tally.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/arena_map.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "frontend/versus_result.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "story_scene_fixture.h"

namespace {

// The tally scene is entered at clock 0 with the menu resources loaded.
class StoryTally : public StorySceneTest {
 protected:
  void SetUp() override {
    StorySceneTest::SetUp();
    UseStandinData();
    // As the battle driver leaves the aftermath of stage 1.
    g_StoryMode = 1;
    g_StoryStage = 2;
    SetupStoryStage(2);
    g_MatchWinner = 1;
    g_StoryPhase = 1;
    LoadGameResources(RESOURCE_SET_MENU);
    g_SceneId = SCENE_STORY_TALLY;
    g_SceneClock = 0;
  }

  // Frames up to (not including) the one whose clock is t.
  void RunUntil(int32_t t) {
    // Capped at 1000 frames so that a clock standing still cannot hang the test.
    for (int32_t i = 0; i < 1000 && g_SceneClock < t; ++i) Frame();
  }
};

// One row of player 0's battle statistics with the StoryTallyTarget it must give.
struct BonusCase {
  const char* name;
  int32_t score, damage, items, knockOuts, fired, hits, broken, breakable, rounds;
  int32_t target;
};

TEST_F(StoryTally, TheBonusAddsDamageItemsRatesAndKnockOuts) {
  const BonusCase cases[] = {
      {"only blocks: 4 x 50 x the block rate", 1000, 0, 0, 0, 0, 0, 3, 10, 2, 1000 + 200 * 15},
      {"everything", 7, 100, 20, 2, 4, 3, 0, 0, 3, 7 + 50 * (120 + 4 * (75 + 100))},
      {"all zero", 123, 0, 0, 0, 0, 0, 0, 0, 0, 123},
      {"32-bit wrap", INT32_MAX, 1, 0, 0, 0, 0, 0, 0, 0, INT32_MIN + 49},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_Score[0] = c.score;
    g_DamageDealt[0] = c.damage;
    g_ItemsCollected[0] = c.items;
    g_KnockOuts[0] = c.knockOuts;
    g_ShotsFired[0] = c.fired;
    g_ShotsHit[0] = c.hits;
    g_BlocksBroken[0] = c.broken;
    // The breakable count is an int16_t, hence the narrowing cast.
    g_BreakableBlockCount = static_cast<int16_t>(c.breakable);
    g_RoundNumber = c.rounds;
    EXPECT_EQ(StoryTallyTarget(), c.target);
  }
}

TEST_F(StoryTally, TheScoreClimbsFiveHundredAFrameToTheTarget) {
  g_Score[0] = 10000;
  g_DamageDealt[0] = 25;
  // 25 damage points add 50 each: 10000 + 1250 = 11250.
  RunUntil(51);
  ASSERT_EQ(g_TallyTarget, 11250);
  // The count-up climbs 500 a frame while the clock holds at 51. The third step is clamped to
  // 11250 rather than going on to 11500, and only then does the clock move to 52.
  for (const int32_t score : {10500, 11000, 11250}) {
    ASSERT_EQ(g_SceneClock, 51);
    Frame();
    EXPECT_EQ(g_Score[0], score);
  }
  EXPECT_EQ(g_SceneClock, 52);
}

TEST_F(StoryTally, NothingToAddEndsTheCountUpAtOnceAndAPressShowsTheTarget) {
  g_Score[0] = 800;
  // With no bonus, the clock passes 51 and the score is left alone.
  RunUntil(52);
  EXPECT_EQ(g_Score[0], 800);
  EXPECT_EQ(g_SceneClock, 52);

  g_SceneClock = 0;
  // Rewinds the clock to replay the count-up. 1000 damage points give a target of 800 + 50000.
  // After one climb of 500 (1300), a press jumps straight to 50800 and ends the count-up.
  g_DamageDealt[0] = 1000;
  RunUntil(51);
  Frame();
  EXPECT_EQ(g_Score[0], 1300);
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_Score[0], 50800);
  EXPECT_EQ(g_SceneClock, 52);
}

TEST_F(StoryTally, APressAfterFrame90LeadsIntoTheNextStage) {
  g_Score[0] = 4000;
  g_MatchesWon[0] = 1;
  g_DamageDealt[0] = 5;
  g_ShotsFired[1] = 9;
  g_RoundWins[0] = 1;
  g_CpuControlled[1] = 1;
  RunUntil(90);
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneExitTimer, 0) << "a press at frame 90 is taken";
  Frame({{1, IN_B1}});
  EXPECT_EQ(g_SceneExitTimer, 0) << "another slot's press is taken";
  Frame({{0, IN_B1}});
  // A fresh press by slot 0 after frame 90 starts the exit at 69.
  EXPECT_EQ(g_SceneExitTimer, 69);
  ASSERT_TRUE(ExitTo(31));
  EXPECT_LE(g_LoadingPicture, 0);
  Frame();
  EXPECT_GT(g_LoadingPicture, 0) << "the loading picture is loaded at 30";
  ASSERT_TRUE(ExitTo(2));
  // The scene is called directly, without the frame's end, so the capture request made as the
  // timer goes from 2 to 1 can be read before the main loop acts on it.
  HoldOnly({});
  RunStoryTallyScene();
  EXPECT_EQ(g_CaptureRequest, 1) << "no capture at 1";
  g_CaptureRequest = 0;
  Frame();
  // Stage 3 starts with three players, slots 1 and 2 under CPU control. The score keeps the bonus
  // of 5 x 50, matches won carry over, and the per-battle counters are cleared.
  EXPECT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(g_StoryStage, 3);
  EXPECT_EQ(g_PlayerCount, 3);
  EXPECT_EQ(g_CpuControlled[1], 1);
  EXPECT_EQ(g_CpuControlled[2], 1);
  EXPECT_EQ(g_Score[0], 4000 + 250);
  EXPECT_EQ(g_MatchesWon[0], 1);
  EXPECT_EQ(g_DamageDealt[0], 0);
  EXPECT_EQ(g_ShotsFired[1], 0);
  EXPECT_EQ(g_RoundWins[0], 0);
  EXPECT_EQ(g_MatchWinner, 0);
  EXPECT_EQ(g_StoryPhase, 1);
  EXPECT_EQ(g_ArenaId, 0);
  EXPECT_EQ(g_ScriptCursor, 0);
  EXPECT_EQ(g_ScriptText[0], '>') << "stage 3's script is not loaded";
  EXPECT_EQ(DeleteImage(g_LoadingPicture, 0), -1) << "the loading picture is still held";
}

TEST_F(StoryTally, AfterTheLastStageItFadesToBlackIntoTheEnding) {
  // Stage 16 leads into the ending. The exit goes through black and never loads a loading picture.
  g_StoryStage = 16;
  SetupStoryStage(16);
  RunUntil(100);
  Frame({{0, IN_B1}});
  ASSERT_TRUE(ExitTo(20));
  EXPECT_LE(g_LoadingPicture, 0);
  EXPECT_EQ(Pixel(320, 240), 0u);
  ASSERT_TRUE(ExitTo(0));
  EXPECT_EQ(g_SceneId, SCENE_STORY_ENDING);
  EXPECT_EQ(g_StoryMode, 0);
  EXPECT_EQ(g_StoryStage, 0);
}

TEST_F(StoryTally, TheLastPictureRestsWarmInTheCornerUnderThePage) {
  // Fills the captured picture with white, so its warm tint is easy to tell from the background.
  SetDrawTarget(g_ScreenCapture);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, 0xFFFFFFFFu, 1);
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  RunUntil(60);
  Frame();
  EXPECT_EQ(Pixel(440, 180), Blend(0xFFC090, BLEND_ALPHA, 96, 0));
}

TEST_F(StoryTally, TheLoadingPictureEmergesFromWhite) {
  RunUntil(100);
  Frame({{0, IN_B1}});
  ASSERT_TRUE(ExitTo(2));
  Frame();
  ASSERT_EQ(g_SceneExitTimer, 1);
  const kit::Image* picture = kit::FindImage(g_LoadingPicture);
  ASSERT_NE(picture, nullptr);
  // At exit timer 1 the loading picture shows through white at an amount of only 8.
  EXPECT_EQ(Pixel(320, 240), Blend(picture->Row(240)[320] & 0xFFFFFF, BLEND_ALPHA, 8, 0xFFFFFF));
}

}  // namespace
