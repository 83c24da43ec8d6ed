/*
 * Runs the give-up and ending pictures each frame: backdrop, the chosen picture, the music fade
 * and, after a press, a 120-frame exit countdown that darkens the screen and then clears the story
 * state and goes to the opening logo.
 */
#include "story/story_end.h"

#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/story_state.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/versus_result.h"
#include "platform/kit.h"
#include "story/story_music.h"

namespace {

constexpr int32_t PRESS_AFTER = 60;
constexpr int32_t EXIT_FRAMES = 120;
constexpr int32_t BLACK_FADE_UNTIL = 90;

// Black fades in over the countdown's first 30 frames, then covers all.
void DrawExitFade() {
  const int32_t timer = g_SceneExitTimer;
  if (timer > BLACK_FADE_UNTIL) {
    // At timer 105, (120-105)/30*255 gives alpha 127; at 91 it reaches 246, and from 90 the black
    // is opaque.
    SetBlendMode(BLEND_ALPHA, TruncToInt(static_cast<float>(EXIT_FRAMES - timer) / 30.0f * 255.0f));
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  FillScreen(0, 0, 0);
}

void ReturnToOpeningLogo() {
  g_SceneId = SCENE_OPENING_LOGO;
  g_SceneClock = 0;
  for (int32_t& counter : g_AppearCounter) counter = 0;
  g_StoryPhase = 0;
  g_StoryMode = 0;
  g_StoryStage = 0;
}

}  // namespace

void RunStoryEndScene(int32_t kind) {
  const int32_t t = g_SceneClock;
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, MenuImage(MENU_BGT03), 1);
  // The fade counter restarts as the scene opens, so the music fades from the option's volume.
  if (t <= 1) g_EndMusicFade = 0;
  if (kind == STORY_END_GAME_OVER || kind == STORY_END_ENDING) {
    DrawCentred(320, 240, MenuImage(kind == STORY_END_ENDING ? MENU_G_O2 : MENU_G_O));
    // A press counts only after the first 60 frames, and not while a countdown already runs.
    if (t > PRESS_AFTER && ButtonPressed(0, GAME_BUTTON_ATTACK_A) && g_SceneExitTimer == 0) {
      g_SceneExitTimer = EXIT_FRAMES;
    }
    if (g_SceneExitTimer > 0) DrawExitFade();
  }
  StepMusicFadeOut(g_EndMusicFade);
  if (g_SceneExitTimer > 0 && --g_SceneExitTimer == 0) ReturnToOpeningLogo();
  if (g_TransitionFade > 0) DrawMenuCrossFade();
}
