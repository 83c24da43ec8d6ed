/*
 * Shows the two logo sheets over black with an alpha taken from the scene clock, lets button 1
 * jump ahead to the fade-out, and at frame 450 switches to the title with its music started.
 */
#include "frontend/opening_logo.h"

#include <cstdint>

#include "core/loop_state.h"
#include "core/music.h"
#include "core/settings.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"

namespace {

constexpr int32_t LOGO_STAMP_FRAME = 449;
constexpr int32_t LOGO_END_FRAME = 450;
constexpr int32_t LOGO_SKIP_AFTER = 20;
constexpr int32_t LOGO_FADE_OUT_START = 350;

void DrawLoadingStamp() {
  DrawImageFileAt(502, 454, "Resource\\loading.dat", 1);
}

void StartTitle() {
  g_SceneId = SCENE_TITLE;
  g_SceneClock = 0;
  DrawLoadingStamp();
  g_CaptureRequest = 1;
  PlayMusicFile("Resource\\Bgm\\01.bgm", PLAY_LOOP);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
}

// Fades in from frame 5 to 69 and out from the fade-out start to 413.
int32_t LogoAlpha(int32_t t) {
  // Just before the fade-out the value is 1376, far above 255, while frame 350 gives 255, so the
  // fade-out begins at full strength.
  return t < LOGO_FADE_OUT_START ? 4 * t - 20 : 1655 - 4 * t;
}

}  // namespace

void RunOpeningLogoScene() {
  const int32_t t = g_SceneClock;
  SetBlendMode(BLEND_NONE, 255);
  if (t == LOGO_STAMP_FRAME) DrawLoadingStamp();
  if (t == LOGO_END_FRAME) StartTitle();
  if (t > LOGO_SKIP_AFTER && t < LOGO_FADE_OUT_START && ButtonPressed(0, GAME_BUTTON_ATTACK_A)) {
    // The jump writes g_SceneClock itself, so this frame's alpha below already reads 350 and the
    // clock runs on from there.
    g_SceneClock = LOGO_FADE_OUT_START;
  }
  FillScreen(0, 0, 0);
  SetBlendMode(BLEND_ALPHA, LogoAlpha(g_SceneClock));
  DrawCentred(320, 260, MenuImage(MENU_C_LOGO2));
  DrawCentred(320, 225, MenuImage(MENU_C_LOGO));
  DrawMenuCrossFade();
}
