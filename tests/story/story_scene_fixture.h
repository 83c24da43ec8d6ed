// The story's scenes on the story fixture, frame by frame as the main loop
// runs them. The frames run the story's own scenes by id; a test that follows
// the story into the battle runs the game's whole scene table instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "battle/story_fixture.h"

// The scenes of the story's own library: the tally and the two end pictures.
// Other ids run nothing.
void RunStoryScene(int32_t sceneId);

class StorySceneTest : public StoryTest {
 protected:
  void SetUp() override;

  // One frame of the main loop around the current scene: these inputs held
  // and every other input up, the scene, then the main loop's own end of
  // the frame (EndFrame).
  void Frame(std::initializer_list<Held> held = {});
  void Frames(int32_t n);
  // Frames, pressing nothing, until the scene's exit timer has counted down
  // to `timer`; a failure when it does not within 1000 frames.
  testing::AssertionResult ExitTo(int32_t timer);

  // What a frame runs for the current scene id.
  void (*runScene_)(int32_t sceneId) = RunStoryScene;
};
