#include "core/loop_state.h"

int32_t g_SceneId = SCENE_OPENING_LOGO;
int32_t g_SceneClock;
int32_t g_FrameCounter;
uint8_t g_CaptureRequest;
int32_t g_SlowMotionFrames;
int32_t g_FreezeTimer;
int32_t g_ScreenCapture;
int32_t g_TransitionFade;
int32_t g_QuitRequested;

void ResetLoopState() {
  g_SceneId = SCENE_OPENING_LOGO;
  g_SceneClock = 0;
  g_FrameCounter = 0;
  g_CaptureRequest = 0;
  g_SlowMotionFrames = 0;
  g_FreezeTimer = 0;
}
