#include "story/story_tally.h"

#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_stages.h"
#include "core/story_state.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/versus_result.h"
#include "platform/kit.h"
#include "story/story_music.h"
#include "story/story_run.h"

namespace {

constexpr int32_t EXIT_PRESS_AFTER = 90;
constexpr int32_t EXIT_FRAMES = 70;
constexpr int32_t EXIT_LOADING_PICTURE = 30;
constexpr int32_t EXIT_FADE_FROM = 60;
constexpr int32_t BONUS_FRAME = 50;
constexpr int32_t COUNT_UP_FRAME = 51;
constexpr uint32_t COUNT_UP_STEP = 500;
constexpr int32_t SPIN_FRAMES = 48;
constexpr int32_t PAGE_FADE_FRAMES = 20;
constexpr int32_t COLUMN_X = 208;

// Statistics rows: value y and label cell; matches won and the score trade
// places against the versus page.
enum TallyRow : int32_t {
  ROW_MATCHES_WON,
  ROW_HIT_RATE,
  ROW_KNOCK_OUTS,
  ROW_BLOCK_RATE,
  ROW_DAMAGE,
  ROW_SCORE,
  TALLY_ROWS,
};
constexpr int32_t ROW_Y[TALLY_ROWS] = {135, 185, 235, 285, 335, 385};
constexpr int32_t ROW_LABEL[TALLY_ROWS] = {1, 2, 3, 4, 5, 0};
constexpr int32_t SEPARATOR_Y[] = {158, 208, 258, 308, 358, 408};

uint32_t Wrapped(int32_t value) {
  return static_cast<uint32_t>(value);
}

// The slot whose press leaves: the match winner, which in the story is the
// human of slot 0; a winner outside the slots leaves it to slot 0.
int32_t WinnerSlot() {
  const int32_t w = g_MatchWinner - 1;
  return IsPlayerSlot(w) ? w : 0;
}

void ClearForNextStage() {
  g_SceneClock = 0;
  g_ResultStatsPage = 0;
  ClearLineUpForNextMatch();
  FreeStoryPortraits();
  g_SceneId = SCENE_BATTLE;
  AdvanceStoryStage();
}

void RunExitCountdown(int32_t t) {
  if (t <= EXIT_PRESS_AFTER) return;
  if (ButtonPressed(WinnerSlot(), GAME_BUTTON_ATTACK_A) && g_SceneExitTimer == 0) {
    g_SceneExitTimer = EXIT_FRAMES;
    PlaySoundEffect(SE_ENTER);
  }
  if (g_SceneExitTimer <= 0) return;
  --g_SceneExitTimer;
  if (g_SceneExitTimer == EXIT_LOADING_PICTURE && g_StoryStage < STORY_LAST_STAGE) {
    LoadLoadingPicture();
  }
  if (g_SceneExitTimer == 1) g_CaptureRequest = 1;
  if (g_SceneExitTimer == 0) ClearForNextStage();
}

// The clock stands at 51 while the score climbs 500 a frame; a press shows
// the target at once.
void RunCountUp(int32_t t) {
  if (t == BONUS_FRAME) g_TallyTarget = StoryTallyTarget();
  if (t != COUNT_UP_FRAME) return;
  g_SceneClock = BONUS_FRAME;
  const uint32_t target = Wrapped(g_TallyTarget);
  if (Wrapped(g_Score[0]) <= target) {
    g_Score[0] = static_cast<int32_t>(Wrapped(g_Score[0]) + COUNT_UP_STEP);
  }
  if (ButtonPressed(0, GAME_BUTTON_ATTACK_A) || Wrapped(g_Score[0]) >= target) {
    g_Score[0] = g_TallyTarget;
    g_SceneClock = COUNT_UP_FRAME;
  }
}

void DrawBackground() {
  SetDrawTint(255, 255, 255);
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, MenuImage(MENU_BGT03), 1);
  SetSmoothScaling(1);
}

// Over 48 frames the picture moves from the centre to (440, 180), shrinks
// to 0.4 and turns three times counter-clockwise while its tint warms.
void DrawCapturedPicture(int32_t t) {
  SetBlendMode(BLEND_NONE, 255);
  if (t < SPIN_FRAMES) {
    const float h = static_cast<float>(t) / 48.0f;
    const float g = static_cast<float>(SPIN_FRAMES - t) / 48.0f;
    SetDrawTint(255, TruncToInt(192.0f + 63.0f * g), TruncToInt(144.0f + 111.0f * g));
    const int32_t steps = 256 - TruncToInt(768.0f * h) % 256;
    DrawImageRotated(TruncToInt(440.0f * h + 320.0f * g), TruncToInt(180.0f * h + 240.0f * g),
                     1.0f - 0.6f * h, steps * ANGLE_STEP_RADIANS, g_ScreenCapture, 1, 0);
  } else {
    SetDrawTint(255, 192, 144);
    DrawImageRotated(440, 180, 0.4, 0.0, g_ScreenCapture, 1, 0);
  }
  SetDrawTint(255, 255, 255);
  SetSmoothScaling(0);
}

int32_t RowValue(int32_t row) {
  switch (row) {
    case ROW_MATCHES_WON:
      return g_MatchesWon[0];
    case ROW_HIT_RATE:
      return HitRate(0);
    case ROW_KNOCK_OUTS:
      return g_KnockOuts[0];
    case ROW_BLOCK_RATE:
      return BlockRate(0);
    case ROW_DAMAGE:
      return g_DamageDealt[0];
    default:
      return g_Score[0];
  }
}

// A menu-set cell, or none for a cell the sheet's slot does not have.
int32_t MenuCell(int32_t sheet, int32_t cell) {
  return cell >= 0 && cell < GRAPHIC_SLOT_CELLS ? MenuImage(sheet, cell) : -1;
}

void DrawColumn() {
  DrawImage(COLUMN_X - 88, 80, MenuCell(MENU_C_BG, g_Players[0].characterId), 1);
  DrawImage(COLUMN_X - 80, 100, MenuImage(MENU_P_NUM, 0), 1);
  for (int32_t row = 0; row < TALLY_ROWS; ++row) {
    DrawStatNumber(COLUMN_X, ROW_Y[row], RowValue(row));
  }
}

void DrawFurniture(int32_t ruleX) {
  DrawImage(0, 0, MenuImage(MENU_FONT01, 9), 1);
  DrawImage(ruleX, 54, MenuImage(MENU_LINE), 1);
  DrawImage(160, 24, MenuImage(MENU_FONT04, 5), 1);
  for (int32_t row = 0; row < TALLY_ROWS; ++row) {
    DrawImage(10, ROW_Y[row] - 5, MenuImage(MENU_FONT02, ROW_LABEL[row]), 1);
  }
}

void DrawSeparators() {
  for (const int32_t y : SEPARATOR_Y)
    DrawLineSegment(10, y, 230, y, PackScreenColor(255, 255, 255));
}

// Slot 0's statistics page, fading in over the first 20 frames.
void DrawStatisticsPage(int32_t t) {
  if (t < PAGE_FADE_FRAMES) {
    const float f = static_cast<float>(t) * 0.05f;
    SetBlendMode(BLEND_ALPHA, TruncToInt(f * 96.0f));
    FillScreen(0, 0, 0);
    SetBlendMode(BLEND_ALPHA, TruncToInt(f * 255.0f));
    DrawColumn();
    SetBlendMode(BLEND_ALPHA, TruncToInt(f * 255.0f));
    DrawFurniture(TruncToInt((1.0f - f) * -480.0f));
    SetBlendMode(BLEND_ALPHA, TruncToInt(f * 128.0f));
    DrawSeparators();
    return;
  }
  SetBlendMode(BLEND_ALPHA, 96);
  FillScreen(0, 0, 0);
  SetBlendMode(BLEND_NONE, 255);
  DrawColumn();
  DrawFurniture(0);
  SetBlendMode(BLEND_ALPHA, 128);
  DrawSeparators();
  if (g_SceneExitTimer >= 1 && g_SceneExitTimer <= 29) {
    SetBlendMode(BLEND_ALPHA,
                 TruncToInt(static_cast<float>(29 - g_SceneExitTimer) * (1.0f / 29.0f) * 255.0f));
    FillScreen(0, 0, 0);
  }
}

// Below the last stage a fade to white, then the loading picture emerging
// from it; after the last stage a fade to black.
void DrawExitFade() {
  const int32_t timer = g_SceneExitTimer;
  if (timer < 1 || timer > EXIT_FADE_FROM) return;
  const bool last = g_StoryStage >= STORY_LAST_STAGE;
  const int32_t shade = last ? 0 : 255;
  if (timer >= 30) {
    SetBlendMode(BLEND_ALPHA,
                 TruncToInt(static_cast<float>(EXIT_FADE_FROM - timer) / 30.0f * 255.0f));
    FillScreen(shade, shade, shade);
  } else if (last) {
    SetBlendMode(BLEND_ALPHA, 255);
    FillScreen(0, 0, 0);
  } else {
    DrawLoadingPicture();
    SetBlendMode(BLEND_ALPHA, TruncToInt(static_cast<float>(timer) / 29.0f * 255.0f));
    FillScreen(255, 255, 255);
  }
}

// The next stage's story sequence, prepared as the battle scene takes over.
void EnterNextStage() {
  for (int32_t& wins : g_RoundWins) wins = 0;
  g_MatchWinner = 0;
  ClearMatchStatistics();
  PrepareStoryStage(g_StoryStage);
  FreeLoadingPicture();
}

}  // namespace

int32_t StoryTallyTarget() {
  const uint32_t rates =
      Wrapped(HitRate(0)) + Wrapped(BlockRate(0)) + 50u * Wrapped(g_KnockOuts[0]);
  const uint32_t bonus =
      50u * (Wrapped(g_DamageDealt[0]) + Wrapped(g_ItemsCollected[0]) + 4u * rates);
  return static_cast<int32_t>(Wrapped(g_Score[0]) + bonus);
}

void RunStoryTallyScene() {
  const int32_t t = g_SceneClock;
  if (t <= 1) g_TallyMusicFade = 0;
  RunExitCountdown(t);
  RunCountUp(t);
  StepMusicFadeOut(g_TallyMusicFade);
  DrawBackground();
  DrawCapturedPicture(t);
  DrawStatisticsPage(t);
  DrawExitFade();
  if (g_SceneId == SCENE_BATTLE) EnterNextStage();
}
