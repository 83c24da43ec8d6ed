// The menu scenes' side of the scene-change protocol: a scene asks for a
// change by setting the scene clock to one of three codes together with a
// capture request; the loop ticks the clock on, and the next frame finds the
// code one higher and carries the change out.
#pragma once

#include <cstdint>

#include "core/loop_state.h"

enum SceneChangeCode : int32_t {
  CHANGE_CODE_A = -9,
  CHANGE_CODE_B = -13,
  CHANGE_CODE_C = -16,
};

// The clock value a code has ticked to when its change is due.
constexpr int32_t ChangeDue(SceneChangeCode code) {
  return code + 1;
}

inline void RequestSceneChange(SceneChangeCode code) {
  g_SceneClock = code;
  g_CaptureRequest = 1;
}

inline void EnterScene(int32_t sceneId) {
  g_SceneId = sceneId;
  g_SceneClock = 0;
}
