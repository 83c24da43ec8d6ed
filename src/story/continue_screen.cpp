#include "story/continue_screen.h"

#include <cstdint>

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/round_start.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_stages.h"
#include "platform/kit.h"

namespace {

constexpr int32_t BACKDROP_FROM = 17;
constexpr int32_t BACKDROP_SETTLED = 32;
constexpr int32_t DARKENING_FRAMES = 24;
constexpr int32_t CHOICES_FROM = 25;
constexpr int32_t CHOICES_SHOWN = 48;
constexpr int32_t INPUT_FROM = 49;
constexpr int32_t CHOICE_RETRY = 0;
constexpr int32_t CHOICE_GIVE_UP = 1;

void DrawBackdrop(int32_t n) {
  if (n < BACKDROP_FROM) return;
  const int32_t backdrop = SheetCell(SHEET_CONT01, 0);
  if (n < BACKDROP_SETTLED) {
    // It settles from 1.15 times its size.
    SetBlendMode(BLEND_ADD, TruncToInt(static_cast<float>(n - 16) * 0.0625f * 80.0f));
    DrawImageRotated(320, 240, 1.0f + 0.01f * static_cast<float>(BACKDROP_SETTLED - n), 0.0,
                     backdrop, 1, 0);
  } else {
    SetBlendMode(BLEND_ADD, 80);
    DrawImageRotated(320, 240, 1.0, 0.0, backdrop, 1, 0);
  }
}

// Pulls the picture toward dark blue.
void DrawDarkening(int32_t n) {
  const int32_t amount =
      n < DARKENING_FRAMES ? TruncToInt(static_cast<float>(n) / 24.0f * 255.0f) : 255;
  SetBlendMode(BLEND_SUBTRACT, amount);
  DrawRectangle(0, 0, 640, 480, PackScreenColor(255, 128, 32), 1);
}

void DrawChoices(int32_t n) {
  if (n < CHOICES_FROM) return;
  const float a = n < CHOICES_SHOWN ? static_cast<float>(n - 24) / 24.0f : 1.0f;
  SetBlendMode(BLEND_ADD, TruncToInt(a * 255.0f));
  DrawImageRotated(320, 190, 1.0, 0.0, SheetCell(SHEET_CONT02, 0), 1, 0);
  SetBlendMode(BLEND_ADD, TruncToInt(a * 128.0f));
  DrawImageRotated(255, 238, 1.0, 0.0, SheetCell(SHEET_CONT03, CHOICE_RETRY), 1, 0);
  DrawImageRotated(385, 238, 1.0, 0.0, SheetCell(SHEET_CONT03, CHOICE_GIVE_UP), 1, 0);
  // The chosen one drawn a second time, brighter.
  SetBlendMode(BLEND_ADD, TruncToInt(a * 128.0f));
  DrawImageRotated(255 + 130 * g_ContinueCursor, 238, 1.0, 0.0,
                   SheetCell(SHEET_CONT03, g_ContinueCursor), 1, 0);
}

// The battle starts again from its round intro, without the dialogue, and
// the player's score from nothing.
void Retry() {
  g_ContinueScreen = 0;
  g_CaptureRequest = 1;
  g_RoundClock = 0;
  g_MatchWinner = 0;
  g_Score[0] = 0;
  for (int32_t s = 0; s < PlayersInPlay(); ++s) g_RoundWins[s] = 0;
  RunRoundStart();
}

void GiveUp() {
  g_CaptureRequest = 1;
  g_SceneId = SCENE_STORY_GAME_OVER;
  ResetBattleClocks(0);
  // The overlay leaves with the battle: a later battle must not open with it.
  g_ContinueScreen = 0;
  for (int32_t& cpu : g_CpuControlled) cpu = 0;
  LoadGameResources(RESOURCE_SET_MENU);
  FreeGlyphSheets();
  FreeStoryPortraits();
}

// The overlay runs with the battle's drawing, which half-rate presentation
// leaves out on every second frame: a press made on such a frame is one
// frame old when the overlay next runs, and must count all the same, as it
// would on any other screen.
bool PressedSinceLastDrawn(int32_t heldFrames) {
  const int32_t window = g_DisplayConfig.halfRatePresent != 0 ? 2 : 1;
  return heldFrames >= 1 && heldFrames <= window;
}

void TakeChoice() {
  if (PressedSinceLastDrawn(g_HeldLeft[0])) {
    g_ContinueCursor = CHOICE_RETRY;
    PlaySoundEffect(SE_SELECT);
  }
  if (PressedSinceLastDrawn(g_HeldRight[0])) {
    g_ContinueCursor = CHOICE_GIVE_UP;
    PlaySoundEffect(SE_SELECT);
  }
  if (!PressedSinceLastDrawn(g_HeldButton[GAME_BUTTON_ATTACK_A - 1][0])) return;
  if (g_ContinueCursor == CHOICE_RETRY) {
    Retry();
  } else {
    GiveUp();
  }
}

}  // namespace

void UpdateContinueScreen() {
  const int32_t n = g_ContinueScreen;
  DrawBackdrop(n);
  DrawDarkening(n);
  DrawChoices(n);
  // The battle stays frozen and the scene clock stands while it is up.
  g_FreezeTimer = 1;
  if (n >= INPUT_FROM) TakeChoice();
  if (g_ContinueScreen > 0) ++g_ContinueScreen;
}
