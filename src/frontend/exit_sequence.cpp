#include "frontend/exit_sequence.h"

#include <cstdint>

#include "core/loop_state.h"
#include "platform/kit.h"

namespace {

constexpr int32_t FREE_EVERYTHING_CLOCK = 118;
constexpr int32_t QUIT_CLOCK = 120;
constexpr int32_t FADE_END_CLOCK = 100;

// Added onto black: at full strength while 20 or more frames of the fade are
// left (the kit clamps the amount), dimming after, and growing throughout.
void DrawFadingCapture() {
  const int32_t fade = g_TransitionFade;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ADD, static_cast<int32_t>(static_cast<float>(fade) * 0.05f * 255.0f));
  const float scale = 1.0f + 0.002f * static_cast<float>(TRANSITION_FADE_FRAMES - fade);
  DrawImageRotated(320, 240, scale, 0.0, g_ScreenCapture, 1, 0);
  --g_TransitionFade;
  SetSmoothScaling(0);
}

}  // namespace

void RunExitScene() {
  const int32_t t = g_SceneClock;
  if (t == FREE_EVERYTHING_CLOCK) {
    DeleteAllImages(0);
    DeleteAllSounds(0);
  }
  if (t == QUIT_CLOCK) g_QuitRequested = 1;
  if (g_TransitionFade > 0 && t < FADE_END_CLOCK) DrawFadingCapture();
}
