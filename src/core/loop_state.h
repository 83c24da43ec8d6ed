// The main loop's state that the scenes, the battle and the story read and
// write: the scene that runs and its clock, the frame count, the freeze and
// the slow motion the battle asks for, the request to capture the screen for
// a cross-fade, the captured picture and its fade, and the request to quit.
// The main loop advances and acts on them; they live apart from it so that
// everything below the shell links without the scene table, and so does the
// bookkeeping that ends each frame, which the tests that run frames share.
#pragma once

#include <cstdint>

enum SceneId : int32_t {
  SCENE_TITLE = 0,
  SCENE_MODE_SELECT = 1,
  SCENE_CHARACTER_SELECT = 2,
  SCENE_ARENA_SELECT = 3,
  SCENE_BATTLE = 4,
  SCENE_EXIT = 6,
  SCENE_VERSUS_RESULT = 7,
  SCENE_PLAYER_COUNT = 8,
  SCENE_OPENING_LOGO = 9,
  SCENE_STORY_TALLY = 10,
  SCENE_TEAM_CHARACTER_SELECT = 12,
  SCENE_TEAM_ASSIGN = 13,
  SCENE_STORY_CHARACTER_SELECT = 14,
  SCENE_OPTIONS = 15,
  SCENE_BUTTON_CONFIG = 16,
  SCENE_STORY_GAME_OVER = 20,
  SCENE_STORY_ENDING = 21,
};

constexpr int32_t TRANSITION_FADE_FRAMES = 30;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

extern int32_t g_SceneId;
extern int32_t g_SceneClock;
extern int32_t g_FrameCounter;
extern uint8_t g_CaptureRequest;
extern int32_t g_SlowMotionFrames;
extern int32_t g_FreezeTimer;
extern int32_t g_ScreenCapture;
extern int32_t g_TransitionFade;
extern int32_t g_QuitRequested;

// The frame counter as the wrapping 32-bit count it is: parity and
// remainders taken from it stay right after 2^31 frames.
inline uint32_t WrappedFrameCounter() {
  return static_cast<uint32_t>(g_FrameCounter);
}

// Counters that run for the whole program wrap instead of overflowing.
inline void CountUp(int32_t& counter) {
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

// What the end of a frame leaves to the caller's timing.
struct FrameEnd {
  bool present;     // show the finished picture
  bool slowMotion;  // a frame of slow motion, which lasts longer
};

// The bookkeeping once a frame's scene has run: the scene clock ticks, or a
// freeze counts down in its place; the frame is counted; a capture request
// copies the finished picture and starts the cross-fade under the lavish
// effects (the simple ones drop it) and is cleared; a frame of slow motion
// is counted off.
FrameEnd EndFrame();

// Back to the state at program start.
void ResetLoopState();
