/*
 * Draws what the menu screens share: each scene's background picked by g_SceneId, a header that
 * slides in over the first 60 frames of the scene clock, and the cross-fade that lays the previous
 * scene's captured picture over the new one while g_TransitionFade counts down by one per call.
 */
#include "frontend/menu_backgrounds.h"

#include "core/angles.h"
#include "core/loop_state.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"

namespace {

constexpr int32_t HEADER_SLIDE_FRAMES = 60;
constexpr float HEADER_SLIDE_STEP = 0.016666668f;

}  // namespace

void DrawBackgroundGlow(int32_t background) {
  const float sine = g_SinTable[ClockPhase(g_SceneClock, ANGLE_STEPS)];
  SetBlendMode(BLEND_ADD, static_cast<int32_t>(sine / 256.0f * 16.0f));
  DrawImage(0, 0, background, 1);
}

void DrawMenuBackground() {
  SetBlendMode(BLEND_NONE, 255);
  switch (g_SceneId) {
    case SCENE_MODE_SELECT:
    case SCENE_OPTIONS:
      DrawImage(0, 0, MenuImage(MENU_BGT02), 1);
      break;
    case SCENE_CHARACTER_SELECT:
    case SCENE_TEAM_CHARACTER_SELECT:
    case SCENE_STORY_CHARACTER_SELECT:
      DrawImage(0, 0, MenuImage(MENU_BGT01), 1);
      DrawBackgroundGlow(MenuImage(MENU_BGT01));
      SetBlendMode(BLEND_ALPHA, 64);
      // The character select screens add font01 cell 1, centred at about a quarter strength, over
      // the glowing background.
      DrawCentred(320, 240, MenuImage(MENU_FONT01, 1));
      break;
    case SCENE_PLAYER_COUNT:
      DrawImage(0, 0, MenuImage(MENU_BGT01), 1);
      DrawBackgroundGlow(MenuImage(MENU_BGT01));
      break;
    case SCENE_ARENA_SELECT:
    case SCENE_TEAM_ASSIGN:
      DrawImage(0, 0, MenuImage(MENU_BGT01), 1);
      break;
    default:
      break;
  }
}

void DrawScreenHeader(int32_t headerCell, int32_t titleCell, bool translucent, int32_t titleX) {
  const int32_t clock = g_SceneClock;
  const float f = static_cast<float>(clock) * HEADER_SLIDE_STEP;
  // A negative clock, as on the frame of a scene change, or a clock of 60 or more draws the header
  // at rest.
  const bool sliding = clock >= 0 && clock < HEADER_SLIDE_FRAMES;
  int32_t headerX = 0;
  int32_t lineX = 0;
  if (sliding) {
    headerX = static_cast<int32_t>((1.0f - f) * -16.0f);
    lineX = static_cast<int32_t>((1.0f - f) * -480.0f);
  }
  if (translucent) {
    SetBlendMode(BLEND_ALPHA, sliding ? static_cast<int32_t>(f * 64.0f) : 64);
  } else if (sliding) {
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(f * 255.0f));
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  DrawImage(headerX, 0, MenuImage(MENU_FONT01, headerCell), 1);
  DrawImage(lineX, 54, MenuImage(MENU_LINE), 1);
  DrawImage(titleX, 24, MenuImage(MENU_FONT04, titleCell), 1);
}

void DrawMenuCrossFade() {
  if (g_TransitionFade <= 0) return;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ALPHA,
               static_cast<int32_t>(static_cast<float>(g_TransitionFade) * 0.1f * 255.0f));
  DrawCentred(320, 240, g_ScreenCapture);
  // One step per call, so a scene must call this once a frame for the fade to last its full
  // length.
  --g_TransitionFade;
  SetSmoothScaling(0);
}
