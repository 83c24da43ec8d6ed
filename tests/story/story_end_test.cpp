// The story's end pictures: the give-up picture and the ending, the press
// that fades them to black, and the way back to the opening logo.
#include "story/story_end.h"

#include <gtest/gtest.h>

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/story_state.h"
#include "frontend/menu_set.h"
#include "frontend/versus_result.h"
#include "platform/render/image.h"
#include "story_scene_fixture.h"
#include "support/step_while.h"

namespace {

// The background's own pixel: a full-screen picture, not a marked cell.
uint32_t Background(int x, int y) {
  // Returns 0xFFFFFFFF when the menu background is not loaded, so a comparison against a real
  // pixel fails instead of reading through null. The mask drops the alpha byte to match Pixel's
  // 0xRRGGBB.
  const kit::Image* picture = kit::FindImage(MenuImage(MENU_BGT03));
  return picture == nullptr ? 0xFFFFFFFF : picture->Row(y)[x] & 0xFFFFFF;
}

// Starts mid-story: stage 7, phase 130 and every appear counter at 40. The way back to the logo
// must clear all of these, which the fade test checks.
class StoryEnd : public StorySceneTest {
 protected:
  void SetUp() override {
    StorySceneTest::SetUp();
    UseStandinData();
    LoadGameResources(RESOURCE_SET_MENU);
    g_StoryMode = 1;
    g_StoryStage = 7;
    g_StoryPhase = 130;
    for (int32_t& counter : g_AppearCounter) counter = 40;
  }

  // Resetting the clock makes the scene count its frames from its own start.
  void Enter(int32_t scene) {
    g_SceneId = scene;
    g_SceneClock = 0;
  }
};

TEST_F(StoryEnd, EachEndShowsItsPicture) {
  struct Case {
    int32_t scene;
    const char* picture;
  };
  // Each picture's cell 0 shows at the centre, while the corner at (5, 5) still shows the
  // background.
  for (const Case& c : {Case{SCENE_STORY_GAME_OVER, "Resource\\g_o.dat"},
                        Case{SCENE_STORY_ENDING, "Resource\\g_o2.dat"}}) {
    Enter(c.scene);
    Frame();
    EXPECT_EQ(Pixel(330, 245), CellColor(c.picture, 0)) << c.picture;
    EXPECT_EQ(Pixel(5, 5), Background(5, 5));
  }
}

TEST_F(StoryEnd, APressFromFrame61FadesToBlackAndReturnsToTheOpeningLogo) {
  Enter(SCENE_STORY_ENDING);
  // Presses every frame while the clock is under 60; none of them may start the exit.
  ASSERT_TRUE(testsupport::StepWhile([] { return g_SceneClock < 60; },
                                     [&] {
                                       Frame({{0, IN_B1}});
                                     },
                                     1000, "the scene clock stands still"));
  // The clock now stands at 60, and a fresh press here is still ignored.
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneExitTimer, 0) << "a press at frame 60 is taken";
  Frame({{1, IN_B1}});
  // Slot 0's input held for 2 frames is not a fresh press.
  Frame({{0, IN_B1, 2}});
  EXPECT_EQ(g_SceneExitTimer, 0) << "a held button or another slot's press is taken";
  // A fresh press by slot 0 after frame 60 sets the exit timer to 119.
  Frame({{0, IN_B1}});
  EXPECT_EQ(g_SceneExitTimer, 119);
  EXPECT_EQ(Pixel(330, 245), CellColor("Resource\\g_o2.dat", 0)) << "the fade starts at 0";
  // The last of these frames draws at 106: 14/30 of the way to black.
  ASSERT_TRUE(ExitTo(105));
  EXPECT_EQ(Pixel(330, 245), Blend(CellColor("Resource\\g_o2.dat", 0), BLEND_ALPHA, 119, 0));
  ASSERT_TRUE(ExitTo(90));
  // Once the timer has reached 90, the next frame draws the picture fully black.
  Frame();
  EXPECT_EQ(Pixel(330, 245), 0u);
  // The scene stays put at timer 1. The frame after that switches to the logo, with its clock at 1
  // and the story state cleared.
  ASSERT_TRUE(ExitTo(1));
  EXPECT_EQ(g_SceneId, SCENE_STORY_ENDING);
  Frame();
  EXPECT_EQ(g_SceneId, SCENE_OPENING_LOGO);
  EXPECT_EQ(g_SceneClock, 1);
  EXPECT_EQ(g_StoryMode, 0);
  EXPECT_EQ(g_StoryStage, 0);
  EXPECT_EQ(g_StoryPhase, 0);
  for (const int32_t counter : g_AppearCounter) EXPECT_EQ(counter, 0);
}

TEST_F(StoryEnd, OtherKindsShowNothingAndTakeNoPress) {
  g_SceneClock = 100;
  HoldOnly({{0, IN_B1}});
  // Kind 2 is called directly with the clock past 60 and a fresh press held. The timer stays at 0
  // and the background is left uncovered.
  RunStoryEndScene(2);
  EXPECT_EQ(g_SceneExitTimer, 0);
  EXPECT_EQ(Pixel(330, 245), Background(330, 245));
}

TEST_F(StoryEnd, TheMusicFadeCountsItsFramesAndStops) {
  // A stale count of 99 is reset to 1 on entering. After 400 more frames it stops at 256 instead
  // of growing on.
  g_EndMusicFade = 99;
  Enter(SCENE_STORY_GAME_OVER);
  Frame();
  EXPECT_EQ(g_EndMusicFade, 1) << "the fade does not start again";
  Frames(400);
  EXPECT_EQ(g_EndMusicFade, 256);
}

}  // namespace
