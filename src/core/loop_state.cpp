/*
 * Defines the loop state that scenes share, and EndFrame, which does the bookkeeping after a
 * frame's scene has run. It ticks the scene clock unless a freeze is running, and counts the
 * frame. It turns a capture request into a screen copy plus a cross-fade, and counts off slow
 * motion. ResetLoopState restores the start values.
 */
#include "core/loop_state.h"

#include "core/settings.h"
#include "platform/kit.h"

int32_t g_SceneId = SCENE_OPENING_LOGO;
int32_t g_SceneClock;
int32_t g_FrameCounter;
uint8_t g_CaptureRequest;
int32_t g_SlowMotionFrames;
int32_t g_FreezeTimer;
int32_t g_ScreenCapture;
int32_t g_TransitionFade;
int32_t g_QuitRequested;

namespace {

void AdvanceSceneClock() {
  // A negative freeze timer stops the scene clock and never counts down.
  if (g_FreezeTimer == 0) {
    CountUp(g_SceneClock);
  } else if (g_FreezeTimer > 0) {
    g_FreezeTimer -= 1;
  }
}

bool TakeCaptureRequest() {
  const bool capture = g_CaptureRequest == 1 && g_GameConfig.effectsLevel == 0;
  // Cleared even when the simple effects drop the capture, so the request cannot fire on a later
  // frame.
  g_CaptureRequest = 0;
  if (!capture) return false;
  CaptureDrawTarget(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, g_ScreenCapture, 1);
  g_TransitionFade = TRANSITION_FADE_FRAMES;
  return true;
}

bool CountOffSlowMotion() {
  if (g_SlowMotionFrames <= 0) return false;
  g_SlowMotionFrames -= 1;
  return true;
}

}  // namespace

FrameEnd EndFrame() {
  AdvanceSceneClock();
  CountUp(g_FrameCounter);
  const bool captured = TakeCaptureRequest();
  // A capture frame is always shown; half-rate presentation shows the frames
  // with an odd count.
  const bool present =
      captured || g_DisplayConfig.halfRatePresent == 0 || (WrappedFrameCounter() & 1u) != 0;
  // The slow-motion flag is true on each of the g_SlowMotionFrames frames that remain, one being
  // counted off per call.
  return FrameEnd{present, CountOffSlowMotion()};
}

void ResetLoopState() {
  g_SceneId = SCENE_OPENING_LOGO;
  g_SceneClock = 0;
  g_FrameCounter = 0;
  g_CaptureRequest = 0;
  g_SlowMotionFrames = 0;
  g_FreezeTimer = 0;
  g_TransitionFade = 0;
  g_QuitRequested = 0;
}
