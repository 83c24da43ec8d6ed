#include "story_scene_fixture.h"

#include "core/loop_state.h"
#include "core/music.h"
#include "frontend/versus_result.h"
#include "story/story_end.h"
#include "story/story_tally.h"
#include "support/step_while.h"

void RunStoryScene(int32_t sceneId) {
  switch (sceneId) {
    case SCENE_STORY_TALLY:
      return RunStoryTallyScene();
    case SCENE_STORY_GAME_OVER:
      return RunStoryEndScene(STORY_END_GAME_OVER);
    case SCENE_STORY_ENDING:
      return RunStoryEndScene(STORY_END_ENDING);
  }
}

void StorySceneTest::SetUp() {
  StoryTest::SetUp();
  // The story's scenes count their way out on the front end's exit timer,
  // and the tally's way out loads the loading picture.
  g_SceneExitTimer = 0;
  g_LoadingPicture = 0;
}

void StorySceneTest::Frame(std::initializer_list<Held> held) {
  HoldOnly(held);
  runScene_(g_SceneId);
  EndFrame();
}

testing::AssertionResult StorySceneTest::ExitTo(int32_t timer) {
  return testsupport::StepWhile([timer] { return g_SceneExitTimer > timer; }, [this] { Frame(); },
                                1000, "the exit timer stands still");
}

void StorySceneTest::Frames(int32_t n) {
  for (int32_t i = 0; i < n; ++i) Frame();
}
