#include "frontend/versus_result.h"

#include <cstdio>

#include "battle/arena_map.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/glyph_text.h"
#include "core/loop_state.h"
#include "core/music.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "frontend/menu_input.h"
#include "frontend/menu_set.h"
#include "frontend/victory_quotes.h"
#include "platform/kit.h"

int32_t g_QuoteIndex;
int32_t g_ResultStatsPage;
int32_t g_SceneExitTimer;

namespace {

constexpr int32_t FRAME_SPIN_START = 61;
constexpr int32_t FRAME_SPIN_END = 80;
constexpr int32_t QUOTE_CLOCK = 100;
constexpr int32_t QUOTE_FADE_END = 110;
constexpr int32_t PAGE_TURN_GATE = 120;
constexpr int32_t STATS_PAGE_CLOCK = 200;
constexpr int32_t STATS_FADE_END = 220;
constexpr int32_t EXIT_GATE = 230;
constexpr int32_t EXIT_FRAMES = 40;
constexpr int32_t EXIT_DARKENING_FRAMES = 29;
constexpr int32_t DIGIT_ADVANCE = 12;
constexpr int32_t PORTRAIT_CELLS = 10;
constexpr int32_t COLUMN_PICTURES = 6;  // c_bg holds characters 0-5
constexpr int32_t STAT_ROWS = 6;
constexpr int32_t QUOTE_BOX_ALPHA = 160;
constexpr int32_t STATS_BOX_ALPHA = 96;
constexpr int32_t SEPARATOR_ALPHA = 128;
constexpr int32_t PAGE_OVERLAY_CELL = 9;
constexpr int32_t PAGE_TITLE_CELL = 5;

// Portrait sheets by character id; character 9 has none.
constexpr const char* kCharacterCodes[] = {"ka", "te", "wo", "ni", "da", "po",
                                           "gi", "fe", "za", "bu", "hi"};
constexpr int32_t CHARACTER_CODES = sizeof kCharacterCodes / sizeof kCharacterCodes[0];
constexpr int32_t CHARACTER_WITHOUT_PORTRAIT = 9;

enum StatRow : int32_t {
  ROW_SCORE,
  ROW_HIT_RATE,
  ROW_KNOCK_OUTS,
  ROW_BLOCK_RATE,
  ROW_DAMAGE,
  ROW_WINS
};

struct StatRowLayout {
  int32_t valueY;
  int32_t labelCell;
};

constexpr StatRowLayout kStatRows[STAT_ROWS] = {
    {135, 0}, {185, 2}, {235, 3}, {285, 4}, {335, 5}, {385, 1},
};
constexpr int32_t kSeparatorY[STAT_ROWS] = {158, 208, 258, 308, 358, 408};

// The winner's slot, or -1 when g_MatchWinner names none: a stale or damaged
// winner must not index outside the players.
int32_t WinnerSlot() {
  return IsPlayerSlot(g_MatchWinner - 1) ? g_MatchWinner - 1 : -1;
}

// The winner's character id when it has a row of the quote tables, else -1.
int32_t WinnerQuoteCharacter() {
  const int32_t w = WinnerSlot();
  if (w < 0) return -1;
  const int32_t c = g_Players[w].characterId;
  return c >= 0 && c < QUOTE_CHARACTERS ? c : -1;
}

bool IsHuman(int32_t slot) {
  return g_CpuControlled[slot] == 0;
}

// The winner's button 1; a CPU winner's pages are turned by any human slot,
// and so are they when no winner is known.
bool ResultPressed() {
  const int32_t w = WinnerSlot();
  if (w >= 0 && IsHuman(w)) return ButtonPressed(w, GAME_BUTTON_ATTACK_A);
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    if (IsHuman(slot) && ButtonPressed(slot, GAME_BUTTON_ATTACK_A)) return true;
  }
  return false;
}

void LeaveForCharacterSelect() {
  g_SceneId = g_TeamMode == 1 ? SCENE_TEAM_CHARACTER_SELECT : SCENE_CHARACTER_SELECT;
  g_SceneClock = 0;
  g_ResultStatsPage = 0;
  ClearLineUpForNextMatch();
  FreeGlyphSheets();
  StopMusicFile();
  PlayMusicFile("Resource\\Bgm\\01.bgm", PLAY_LOOP);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
}

// Returns the clock the rest of the frame sees.
int32_t TurnPages(int32_t t) {
  const bool pressed = ResultPressed();
  if (t > PAGE_TURN_GATE && g_ResultStatsPage == 0 && pressed) {
    g_ResultStatsPage = 1;
    g_SceneClock = STATS_PAGE_CLOCK;
    return STATS_PAGE_CLOCK;
  }
  if (t <= EXIT_GATE || g_ResultStatsPage != 1) return t;
  if (pressed && g_SceneExitTimer == 0) {
    g_SceneExitTimer = EXIT_FRAMES;
    PlaySoundEffect(SE_ENTER);
  }
  if (g_SceneExitTimer > 0) {
    --g_SceneExitTimer;
    if (g_SceneExitTimer == 1) g_CaptureRequest = 1;
    if (g_SceneExitTimer == 0) LeaveForCharacterSelect();
  }
  return t;
}

void DrawBackground() {
  SetSmoothScaling(0);
  SetDrawTint(255, 192, 144);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, g_ScreenCapture, 1);
  SetDrawTint(255, 255, 255);
}

// The frame shrinks from 2.71 to 1.09 times its size while it turns
// clockwise back to upright and slides right, then rests.
void DrawSpinningFrame(int32_t t) {
  if (t < FRAME_SPIN_START) return;
  const int32_t kak = MenuImage(MENU_KAK);
  if (t >= FRAME_SPIN_END) {
    SetBlendMode(BLEND_NONE, 255);
    DrawImageRotated(450, 192, 1.0, 0.0, kak, 1, 0);
    return;
  }
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(static_cast<float>(t - 60) * 0.05f * 255.0f));
  const float scale = 1.0f + 0.09f * static_cast<float>(FRAME_SPIN_END - t);
  const float radians = static_cast<float>((t - FRAME_SPIN_END) * 16) * 0.0245436875f;
  DrawImageRotated(2 * t + 290, 192, scale, radians, kak, 1, 0);
}

// The winner's portrait sheet again: the resource load before this screen
// freed it.
void LoadWinnerPortraits() {
  const int32_t w = WinnerSlot();
  if (w < 0) return;
  const int32_t c = g_Players[w].characterId;
  if (c < 0 || c >= CHARACTER_CODES || c == CHARACTER_WITHOUT_PORTRAIT) return;
  int32_t* cells = &g_PlayerArt[w][PLAYER_ART_PORTRAITS];
  // A sheet still held there must not leak.
  for (int32_t i = 0; i < PORTRAIT_CELLS; ++i) DeleteImage(cells[i], 0);
  char path[32];
  std::snprintf(path, sizeof path, "Resource\\b_%s.dat", kCharacterCodes[c]);
  LoadImageSheet(path, PORTRAIT_CELLS, 5, 2, 360, 480, cells);
}

void ChooseQuote(int32_t t) {
  if (t != QUOTE_CLOCK) return;
  g_QuoteIndex = RandomInt(QUOTES_PER_CHARACTER - 1);
  LoadWinnerPortraits();
}

void DrawQuoteLinesAndName(int32_t c, int32_t q) {
  for (int32_t line = 0; line < QUOTE_LINES; ++line) {
    DrawGlyphText(32, 338 + 24 * line, VictoryQuoteTable[c][q][line].text);
  }
  DrawImageRotated(120, 305, 1.0, 0.0, MenuImage(MENU_NAME, c), 1, 0);
}

// Portrait, quote box, quote and name plate, fading in over t 101-109.
void DrawQuotePage(int32_t t) {
  if (t <= QUOTE_CLOCK) return;
  const int32_t c = WinnerQuoteCharacter();
  // A quote index from elsewhere must stay inside the quote table.
  const int32_t q = g_QuoteIndex >= 0 && g_QuoteIndex < QUOTES_PER_CHARACTER ? g_QuoteIndex : 0;
  const int32_t portrait =
      c < 0 ? -1 : g_PlayerArt[WinnerSlot()][PLAYER_ART_PORTRAITS + QuotePortraitTable[c][q]];
  const uint32_t black = PackScreenColor(0, 0, 0);
  SetSmoothScaling(1);
  if (t < QUOTE_FADE_END) {
    const float a = static_cast<float>(t - QUOTE_CLOCK) * 0.1f;
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(a * 255.0f));
    DrawImageRotated(2 * t - 10, 164, 1.0, 0.0, portrait, 1, 0);
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(a * static_cast<float>(QUOTE_BOX_ALPHA)));
    DrawRectangle(24, 330, 616, 422, black, 1);
    SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(a * 255.0f));
  } else {
    SetBlendMode(BLEND_NONE, 255);
    DrawImageRotated(210, 164, 1.0, 0.0, portrait, 1, 0);
    SetBlendMode(BLEND_ALPHA, QUOTE_BOX_ALPHA);
    DrawRectangle(24, 330, 616, 422, black, 1);
    SetBlendMode(BLEND_NONE, 255);
  }
  if (c >= 0) DrawQuoteLinesAndName(c, q);
  SetSmoothScaling(0);
}

int32_t StatValue(int32_t row, int32_t slot) {
  switch (row) {
    case ROW_SCORE:
      return g_Score[slot];
    case ROW_HIT_RATE:
      return HitRate(slot);
    case ROW_KNOCK_OUTS:
      return g_KnockOuts[slot];
    case ROW_BLOCK_RATE:
      return BlockRate(slot);
    case ROW_DAMAGE:
      return g_DamageDealt[slot];
    default:
      return g_MatchesWon[slot];
  }
}

void DrawStatColumn(int32_t slot) {
  const int32_t x0 = 208 + 128 * slot;
  const int32_t c = g_Players[slot].characterId;
  // Characters without a column picture show none.
  if (c >= 0 && c < COLUMN_PICTURES) DrawImage(x0 - 88, 80, MenuImage(MENU_C_BG, c), 1);
  DrawImage(x0 - 80, 100, MenuImage(MENU_P_NUM, slot), 1);
  for (int32_t row = 0; row < STAT_ROWS; ++row) {
    DrawStatNumber(x0, kStatRows[row].valueY, StatValue(row, slot));
  }
}

void DrawPageFurniture(int32_t ruleX) {
  DrawImage(0, 0, MenuImage(MENU_FONT01, PAGE_OVERLAY_CELL), 1);
  DrawImage(ruleX, 54, MenuImage(MENU_LINE), 1);
  DrawImage(160, 24, MenuImage(MENU_FONT04, PAGE_TITLE_CELL), 1);
  for (const StatRowLayout& row : kStatRows) {
    DrawImage(10, row.valueY - 5, MenuImage(MENU_FONT02, row.labelCell), 1);
  }
}

void DrawSeparators() {
  const uint32_t white = PackScreenColor(255, 255, 255);
  for (const int32_t y : kSeparatorY) DrawLineSegment(10, y, 603, y, white);
}

// Fades in over t 200-219: the dark box, then the columns and the page with
// its rule sliding in from the left, then the separators.
void DrawStatsPage(int32_t t) {
  if (g_ResultStatsPage != 1) return;
  const bool fading = t < STATS_FADE_END;
  const float f = static_cast<float>(t - STATS_PAGE_CLOCK) * 0.05f;
  const int32_t opaqueMode = fading ? BLEND_ALPHA : BLEND_NONE;
  const int32_t opaque = fading ? static_cast<int32_t>(f * 255.0f) : 255;
  SetBlendMode(BLEND_ALPHA, fading ? static_cast<int32_t>(f * STATS_BOX_ALPHA) : STATS_BOX_ALPHA);
  FillScreen(0, 0, 0);
  for (int32_t slot = 0; slot < PlayersInPlay(); ++slot) {
    SetBlendMode(opaqueMode, opaque);
    DrawStatColumn(slot);
  }
  SetBlendMode(opaqueMode, opaque);
  DrawPageFurniture(fading ? static_cast<int32_t>((1.0f - f) * -480.0f) : 0);
  SetBlendMode(BLEND_ALPHA, fading ? static_cast<int32_t>(f * SEPARATOR_ALPHA) : SEPARATOR_ALPHA);
  DrawSeparators();
  if (fading || g_SceneExitTimer < 1 || g_SceneExitTimer > EXIT_DARKENING_FRAMES) return;
  const float darkening = static_cast<float>(EXIT_DARKENING_FRAMES - g_SceneExitTimer) *
                          (1.0f / static_cast<float>(EXIT_DARKENING_FRAMES));
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(darkening * 255.0f));
  FillScreen(0, 0, 0);
}

// The battle's picture fades out linearly over the tinted one.
void DrawLinearCrossFade() {
  if (g_TransitionFade <= 0) return;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(static_cast<float>(g_TransitionFade) *
                                                 (1.0f / 30.0f) * 255.0f));
  DrawImageRotated(320, 240, 1.0, 0.0, g_ScreenCapture, 1, 0);
  --g_TransitionFade;
  SetSmoothScaling(0);
}

// A rate in percent, truncated; 0 without a divisor.
int32_t Percent(int32_t part, int32_t whole) {
  if (whole == 0) return 0;
  return TruncToInt(static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

}  // namespace

void DrawStatNumber(int32_t x, int32_t y, int32_t value) {
  SetDrawTint(255, 255, 255);
  // A negative value has no digit pictures: it must not index before the
  // strip.
  if (value < 0) value = 0;
  do {
    DrawImage(x, y, g_DigitImages[value % 10], 1);
    x -= DIGIT_ADVANCE;
    value /= 10;
  } while (value > 0);
}

int32_t HitRate(int32_t slot) {
  return Percent(g_ShotsHit[slot], g_ShotsFired[slot]);
}

int32_t BlockRate(int32_t slot) {
  return Percent(g_BlocksBroken[slot], g_BreakableBlockCount * g_RoundNumber);
}

void RunVersusResultScene() {
  const int32_t t = TurnPages(g_SceneClock);
  DrawBackground();
  DrawSpinningFrame(t);
  ChooseQuote(t);
  DrawQuotePage(t);
  DrawStatsPage(t);
  DrawLinearCrossFade();
}
