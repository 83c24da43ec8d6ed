#include "battle/draw/hud.h"

#include <algorithm>

#include "battle/round_rules.h"
#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/story_state.h"
#include "platform/kit.h"

namespace {

// The battle set's sheets this display draws from (slots of g_GraphicSlots).
constexpr int32_t SHEET_P_NUM = 2;
constexpr int32_t SHEET_SYMBOL = 3;
constexpr int32_t SHEET_NAMES = 4;
constexpr int32_t SHEET_READY01 = 5;
constexpr int32_t SHEET_READY02 = 6;
constexpr int32_t SHEET_READY03 = 7;
constexpr int32_t SHEET_SHOT15 = 22;
constexpr int32_t SHEET_FRAM = 40;
constexpr int32_t SHEET_GAUGE2 = 41;
constexpr int32_t SHEET_GAUGE1 = 42;
constexpr int32_t SHEET_SHADOW = 43;
constexpr int32_t SHEET_EF05 = 51;
constexpr int32_t SHEET_EF07 = 53;
constexpr int32_t SHEET_EF08 = 54;

constexpr int32_t FACE_CELLS_PER_ROW = 12;
constexpr int32_t POWER_UP_FACE_OFFSET = 8;
constexpr int32_t NAME_PLATE_OFFSETS[] = {34, 34, 28, 43, 26, 82};

// These three are the single-precision values nearest 1/175, 1/700 and 1/29;
// the products are taken in double precision, which is what makes a 175-HP
// layer 241 px wide, a full gauge 135 px tall and the label ramp end at 254.
constexpr float PER_HP_LAYER = 0.0057142857f;
constexpr float PER_GAUGE = 0.0014285714f;
constexpr float PER_RAMP_FRAME = 0.0344827585f;

constexpr int32_t HP_LAYER = 175;
constexpr int32_t HP_LAYER_WIDTH = 242;
constexpr int32_t HP_BLINK_AT = 80;
constexpr int32_t GAUGE_PICTURE_ROWS = 136;

constexpr int32_t SCREEN_CENTRE_X = 320;
constexpr int32_t SCREEN_CENTRE_Y = 240;
constexpr int32_t TITLE_CENTRES[] = {210, 284, 358, 432};
constexpr int32_t ROUND_TITLE_CELLS = 9;  // rounds 0..8 name their own letter cell
constexpr int32_t READY_TITLE_FIRST_CELL = 14;

constexpr int32_t STORY_FADE_HALF = STORY_FADE_FRAMES / 2;
constexpr int32_t HUD_OUT_OF_SCREEN = 64;

// A cell of a battle-set sheet; a cell the table cannot hold is no picture.
int32_t SheetCell(int32_t sheet, int32_t cell) {
  if (cell < 0 || cell >= GRAPHIC_SLOT_CELLS) return 0;
  return g_GraphicSlots[sheet][cell];
}

// A picture turned by a number of angle steps about its centre.
void DrawTurned(int32_t cx, int32_t cy, double scale, double steps, int32_t handle) {
  DrawImageRotated(cx, cy, scale, steps * ANGLE_STEP_RADIANS, handle, 1, 0);
}

// The slot's screen corner.
struct Corner {
  int32_t row;  // 0 top, 1 bottom
  bool left;
};

Corner CornerOf(int32_t s) {
  return {s / 2, s % 2 == 0};
}

// How far the story sequence has pushed the display off the screen edges.
int32_t HudSlideOffset() {
  if (g_StoryPhase <= 0) return 0;
  const bool dialogueOver = g_StoryPhase > STORY_PHASE_DIALOGUE_OVER;
  if (g_StoryStage % 2 != 0) {
    if (dialogueOver && g_StoryFade > STORY_FADE_HALF) return 4 * g_StoryFade - HUD_OUT_OF_SCREEN;
    if (dialogueOver && g_StoryFade >= 1) return 0;
    return HUD_OUT_OF_SCREEN;
  }
  if (g_StoryStage != 0 && !dialogueOver && g_StoryFade > STORY_FADE_HALF) {
    return 4 * (STORY_FADE_FRAMES - g_StoryFade);
  }
  return HUD_OUT_OF_SCREEN;
}

// --- Player panels ---------------------------------------------------------------

bool IsOutOrGhost(int32_t state) {
  return state >= STATE_KO_BURST && state <= STATE_GHOST_ATTACK_FOLLOW_THROUGH;
}

int32_t FaceCell(const BattleObject& player, int32_t s) {
  int32_t cell = 0;
  if (player.state == STATE_SPELL_CARD) {
    cell = 2;
  } else if (player.state == STATE_HIT_SLIDE || player.state == STATE_KNOCKDOWN ||
             IsOutOrGhost(player.state)) {
    cell = 1;
  }
  if (g_RoundWins[s] > g_RoundStartWins[s]) cell = 3;
  const int32_t c = player.characterId;
  if (g_PowerUpFrames[s] > 0 && (c == 2 || c == 3 || c == 5)) cell += POWER_UP_FACE_OFFSET;
  return cell;
}

void DrawFace(const BattleObject& player, int32_t s, Corner corner, int32_t o) {
  if (IsOutOrGhost(player.state)) SetDrawTint(128, 128, 128);
  const int32_t cell = FaceCell(player, s) + FACE_CELLS_PER_ROW * corner.row;
  const int32_t face = g_PlayerArt[s][PLAYER_ART_FACES + cell];
  const int32_t y = 1 + 430 * corner.row;
  if (corner.left) {
    DrawImage(1 - o, y, face, 1);
  } else {
    DrawImageMirrored(575 + o, y, face, 1);
  }
  SetDrawTint(255, 255, 255);
}

void DrawNamePlate(int32_t c, Corner corner, int32_t o) {
  if (c < 0) return;
  const int32_t y = 16 + 438 * corner.row;
  const int32_t x = corner.left ? 68 - o : 443 + NAME_PLATE_OFFSETS[c % 6] + o;
  DrawImage(x, y, SheetCell(SHEET_NAMES, c), 1);
}

void DrawSpellStock(int32_t c, int32_t s, Corner corner, int32_t o) {
  const int32_t x = corner.left ? -5 - o : 621 + o;
  const int32_t symbol = SheetCell(SHEET_SYMBOL, c);
  if (g_SpellStock[s] >= 100.0f) DrawImage(x, 49 + 358 * corner.row, symbol, 1);
  if (g_SpellStock[s] >= 200.0f) DrawImage(x, 69 + 318 * corner.row, symbol, 1);
}

int32_t HpLayerWidth(int32_t hp) {
  return TruncToInt(static_cast<double>(hp) * static_cast<double>(PER_HP_LAYER) *
                    static_cast<double>(HP_LAYER_WIDTH));
}

// One layer of the bar, growing from the panel's inner edge: rightwards on
// the left, leftwards (mirrored) from x 570 on the right.
void DrawHpLayer(int32_t width, int32_t cell, Corner corner, int32_t o) {
  const int32_t y = 3 + 467 * corner.row;
  const int32_t x = corner.left ? 70 - o : 570 + o - width;
  DrawImagePart(x, y, 2, 3, width, 9, SheetCell(SHEET_GAUGE2, cell), 1, corner.left ? 0 : 1);
}

void DrawHpBar(int32_t hp, Corner corner, int32_t o) {
  if (hp > HP_LAYER) {
    DrawHpLayer(HP_LAYER_WIDTH, 1, corner, o);
    DrawHpLayer(HpLayerWidth(hp - HP_LAYER), 0, corner, o);
    return;
  }
  if (hp <= 0) return;
  const bool blinkedOut = hp <= HP_BLINK_AT && (WrappedFrameCounter() / 2) % 2 != 0;
  if (!blinkedOut) DrawHpLayer(HpLayerWidth(hp), 1, corner, o);
}

int32_t GaugeHeight(float gauge) {
  const int32_t g = TruncToInt(static_cast<double>(gauge) * static_cast<double>(PER_GAUGE) *
                               static_cast<double>(GAUGE_PICTURE_ROWS));
  // A gauge carried past 700 by absorbed shots, or driven below 0 by ghosts,
  // must not reach outside the gauge picture.
  return std::clamp(g, 0, GAUGE_PICTURE_ROWS);
}

void DrawGauge(float gauge, Corner corner, int32_t o) {
  const int32_t g = GaugeHeight(gauge);
  const int32_t x = corner.left ? 2 - o : 629 + o;
  const int32_t picture = SheetCell(SHEET_GAUGE1, 0);
  if (corner.row == 0) {
    DrawImagePart(x, 96, 2, 2, 9, g, picture, 1, 0);
  } else {
    DrawImagePart(x, 383 - g, 2, 137 - g, 9, g, picture, 1, 0);
  }
}

// A slanting row of stars, each further one nearer the side edge and further
// from the top (or bottom) edge.
void DrawWinStars(int32_t s, Corner corner, int32_t o) {
  SetBlendMode(BLEND_ADD, 255);
  const double spin = 2.0 * static_cast<double>(g_SceneClock);
  for (int32_t k = 0; k < g_RoundWins[s]; ++k) {
    const int32_t x = corner.left ? 28 - 6 * k - o : 612 + 6 * k + o;
    const int32_t y = 58 + 364 * corner.row + k * (12 - 24 * corner.row);
    DrawTurned(x, y, 0.5, spin, SheetCell(SHEET_SHOT15, 0));
  }
}

void DrawPlayerPanel(int32_t s, int32_t o) {
  const BattleObject& player = g_Players[s];
  const Corner corner = CornerOf(s);
  DrawFace(player, s, corner, o);
  DrawNamePlate(player.characterId, corner, o);
  DrawSpellStock(player.characterId, s, corner, o);
  DrawHpBar(player.hp, corner, o);
  DrawGauge(player.gauge, corner, o);
  DrawWinStars(s, corner, o);
  SetBlendMode(BLEND_NONE, 255);
}

// --- Round intro -----------------------------------------------------------------

void DrawPlayerLabels(int32_t c, int32_t d) {
  const double ramp = static_cast<double>(c % 30) * static_cast<double>(PER_RAMP_FRAME) * 255.0;
  SetBlendMode(BLEND_ALPHA, TruncToInt(ramp));
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const BattleObject& player = g_Players[s];
    DrawTurned(TruncToInt(player.x), TruncToInt(player.y) - d - 30, 1.0, 0.0,
               SheetCell(SHEET_P_NUM, s));
  }
}

// A red band that opens from the middle line, holds, and closes again; the
// multiply keeps only the red of what lies under it.
void DrawIntroBand(int32_t c) {
  int32_t top = 0;
  int32_t bottom = 0;
  if (c < 40) return;
  if (c <= 64) {
    top = 2 * (160 - c);
    bottom = 2 * c + 160;
  } else if (c <= 254) {
    top = 190;
    bottom = 290;
  } else {
    top = 2 * c - 320;
    bottom = 2 * (400 - c);
  }
  SetBlendMode(BLEND_MULTIPLY, 255);
  DrawRectangle(0, top, SCREEN_WIDTH, bottom, PackScreenColor(255, 0, 0), 1);
}

void DrawIntroSwirl(int32_t c) {
  if (c <= 30) return;
  SetBlendMode(BLEND_ALPHA, c < 60 ? (3 * c - 90) * 64 / 30 : 192);
  double scale = 1.6 + 0.0008 * (c - 30);
  if (c >= 265) scale += 0.18 * (c - 265);
  DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, scale, 1.25 * c, SheetCell(SHEET_EF07, 0));
}

// A letter squeezed onto its middle line: f 1.0 is the full 75 x 71 cell.
void DrawSqueezedLetter(int32_t cx, int32_t top, int32_t bottom, int32_t handle) {
  DrawImageStretched(cx - 37, top, cx + 38, bottom, handle, 1);
}

// Rounds 0..8 show their own cell after cell 0; round 9 has a pair of its
// own. Longer matches, reached only through time-out ties, repeated double
// knock-outs or the attract demo playing on, show the round-9 pair, so the
// title never reads past the 18 cells of its sheet.
void RoundTitleCells(int32_t (&cells)[4]) {
  const int32_t round = g_RoundNumber;
  cells[0] = 0;
  cells[1] = round + 1;
  cells[2] = 12;
  cells[3] = 13;
  if (round >= ROUND_TITLE_CELLS) {
    cells[0] = 10;
    cells[1] = 11;
  }
}

void DrawRoundTitle(int32_t c) {
  if (c <= 70 || c >= 180) return;
  int32_t cells[4];
  RoundTitleCells(cells);
  SetBlendMode(BLEND_ALPHA, 128);
  const double f = (180 - c) * 0.1;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t cx = TITLE_CENTRES[i];
    const int32_t letter = SheetCell(SHEET_READY02, cells[i]);
    const int32_t settles = 78 + 8 * i;
    if (c >= 170) {
      DrawSqueezedLetter(cx, 240 - TruncToInt(35 * f), 240 + TruncToInt(36 * f), letter);
    } else if (c >= settles) {
      DrawTurned(cx, SCREEN_CENTRE_Y, 1.0, 0.0, letter);
    } else if (c >= settles - 7) {
      DrawTurned(cx, SCREEN_CENTRE_Y, 1.0 + 0.04 * (settles - c), 0.0, letter);
    }
  }
}

// A bar that sweeps in from the left at 25 px a frame, creeps right half a
// pixel a frame, and sweeps out to the right; t counts its frames from 0.
void DrawSweepBar(int32_t t, int32_t cell) {
  int32_t x = 0;
  if (t < 15) {
    x = 25 * t - 72;
  } else if (t < 83) {
    x = (t - 15) / 2 + 303;
  } else {
    x = 25 * t - 1738;
  }
  SetBlendMode(BLEND_NONE, 255);
  DrawTurned(x, SCREEN_CENTRE_Y, 1.0, 0.0, SheetCell(SHEET_READY01, cell));
}

void DrawReadyBurst(int32_t c) {
  if (c <= 180 || c >= 210) return;
  SetBlendMode(BLEND_ADD, 255);
  DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0.1 + 0.2 * (c - 180), 0.0,
             SheetCell(SHEET_EF05, 0));
}

void DrawReadyTitle(int32_t c) {
  if (c <= 180 || c >= 280) return;
  SetBlendMode(BLEND_ALPHA, 128);
  if (c >= 265) SetBlendMode(BLEND_ALPHA, (280 - c) * 128 / 15);
  const double f = (190 - c) * 0.1;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t cx = TITLE_CENTRES[i];
    const int32_t letter = SheetCell(SHEET_READY02, READY_TITLE_FIRST_CELL + i);
    if (c < 190) {
      DrawSqueezedLetter(cx, 205 + TruncToInt(35 * f), 276 - TruncToInt(36 * f), letter);
    } else if (c < 265) {
      DrawTurned(cx, SCREEN_CENTRE_Y, 1.0, 0.0, letter);
    } else {
      DrawTurned(cx, SCREEN_CENTRE_Y, 1.0 + 0.06 * (c - 265), 8.0 * (c - 265), letter);
    }
  }
}

// --- Round end -------------------------------------------------------------------

void DrawRoundEndBurst(int32_t F) {
  if (F >= 31 && F <= 59) {
    SetBlendMode(BLEND_ADD, TruncToInt((F - 30) / 30.0 * 128.0));
    DrawRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, PackScreenColor(255, 255, 255), 1);
    SetBlendMode(BLEND_ADD, 255);
    DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, (60 - F) * 0.2 + 0.1, 0.0,
               SheetCell(SHEET_EF05, 0));
    return;
  }
  SetBlendMode(BLEND_ADD, 192);
  if (F > 26) {
    DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, (30 - F) * 0.03 + 1.0, 0.0,
               SheetCell(SHEET_EF08, 0));
  } else {
    DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, (27 - F) * 0.8 + 1.12, 0.0,
               SheetCell(SHEET_EF08, 1));
  }
}

// The title spins in as it shrinks, then settles while the freeze runs out.
void DrawRoundEndTitle(int32_t F) {
  const int32_t title = SheetCell(SHEET_READY03, 0);
  if (F >= 31 && F <= 60) {
    SetBlendMode(BLEND_ALPHA, TruncToInt((60 - F) / 30.0 * 192.0));
    DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 1.2 + 0.02 * (F - 30), 16.0 * (F - 30), title);
  } else if (F >= 1 && F <= 30) {
    SetBlendMode(BLEND_ALPHA, TruncToInt((60 - F) / 60.0 * 192.0));
    DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 1.2 - 0.002 * (30 - F), 0.0, title);
  }
}

// After the freeze: the title and its bar, fading over the last 60 frames.
void DrawRoundEndHold(int32_t R) {
  const int32_t amount = R > 60 ? 192 : TruncToInt(R / 60.0 * 192.0);
  SetBlendMode(BLEND_ALPHA, amount);
  DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 1.14 - 0.002 * (120 - R), 0.0,
             SheetCell(SHEET_READY03, 0));
  SetBlendMode(BLEND_ADD, amount);
  DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 1.2 - 0.001 * (120 - R), 0.0,
             SheetCell(SHEET_READY01, 2));
}

}  // namespace

void DrawCornerSlotMarkers(int32_t) {
  const int32_t o = HudSlideOffset();
  SetBlendMode(BLEND_ADD, 160);
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const Corner corner = CornerOf(s);
    const int32_t x = corner.left ? 65 - 2 * o : 575 + 2 * o;
    DrawTurned(x, 14 + 452 * corner.row, 1.0, 0.0, SheetCell(SHEET_SHADOW, s));
  }
}

void DrawHeadUpDisplay(int32_t) {
  const int32_t o = HudSlideOffset();
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(-o, 0, SheetCell(SHEET_FRAM, 0), 1);
  DrawImage(320 + o, 0, SheetCell(SHEET_FRAM, 1), 1);
  for (int32_t s = 0; s < PlayersInPlay(); ++s) DrawPlayerPanel(s, o);
  DrawNumber(SCREEN_CENTRE_X, 1 - o, g_TimeLeft / 100, false);
}

void DrawRoundIntro(int32_t d) {
  const int32_t c = g_RoundClock;
  if (c < 0 || c >= ROUND_INTRO_FRAMES) return;
  SetSmoothScaling(1);
  DrawPlayerLabels(c, d);
  DrawIntroBand(c);
  DrawIntroSwirl(c);
  DrawRoundTitle(c);
  if (c > 80 && c < 180) DrawSweepBar(c - 81, 0);
  DrawReadyBurst(c);
  DrawReadyTitle(c);
  if (c > 180 && c < 280) DrawSweepBar(c - 181, 1);
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawRoundEnd(int32_t) {
  const int32_t R = g_RoundEndTimer;
  const int32_t F = g_FreezeTimer;
  if (R <= 0) return;
  SetSmoothScaling(1);
  DrawRoundEndBurst(F);
  DrawRoundEndTitle(F);
  if (F == 0) DrawRoundEndHold(R);
  SetSmoothScaling(0);
}

void DrawRoundCrossFade(int32_t d) {
  if (g_TransitionFade <= 0) return;
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ALPHA, TruncToInt(g_TransitionFade / 30.0 * 255.0));
  DrawTurned(SCREEN_CENTRE_X, SCREEN_CENTRE_Y - d, 1.0, 0.0, g_ScreenCapture);
  --g_TransitionFade;
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
}
