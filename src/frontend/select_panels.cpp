/*
 * Draws the character select each frame: the header, one panel for each slot, then the band with
 * its ticker. Slot p goes in column p % 2 and row p / 2, so four slots fill a two-by-two grid of
 * 240-pixel rows. The story type draws only slot 0. g_SelectState decides what a panel shows. An
 * absent slot shows a pulsing wait prompt over its slot number. A choosing or pending slot is
 * drawn at alpha 192 and may show its handicap panel. A decided slot is drawn opaque. kColumns
 * gives the x of every part.
 */
#include "frontend/select_panels.h"

#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "frontend/character_select.h"
#include "frontend/menu_backgrounds.h"
#include "frontend/menu_set.h"
#include "frontend/select_cursors.h"
#include "platform/kit.h"

namespace {

constexpr int32_t PROMPT_PERIOD = 64;
constexpr int32_t TICKER_PERIOD = 800;

// Where a panel's parts sit: the left column's x, or the right column's.
struct PanelColumn {
  int32_t picture;
  int32_t digits;
  int32_t plate;
  int32_t name;
  int32_t profile;
  int32_t prompt;
  int32_t box;    // handicap panel: box, labels and title move by this
  int32_t stars;  // and its stars by this
};

// Entry 0 is the left column and entry 1 the right. The left column's box and star offsets are 0,
// so its handicap panel sits at the base coordinates.
constexpr PanelColumn kColumns[2] = {
    {-30, 22, 35, 80, 162, 144, 0, 0},
    {342, 600, 600, 544, 322, 496, 328, 296},
};

// Draws `stars` stars 32 pixels apart. The first `lit` are opaque and the rest are at alpha 96. An
// unselected row is tinted grey, and the tint goes back to white afterwards so later drawing is
// not tinted. For example, spell stock 1 of 2 gives one opaque star and one faint one.
void DrawStarRow(int32_t cell, int32_t x, int32_t y, int32_t stars, int32_t lit, bool selected) {
  if (selected) {
    SetDrawTint(255, 255, 255);
  } else {
    SetDrawTint(192, 192, 192);
  }
  for (int32_t k = 0; k < stars; ++k) {
    if (k < lit) {
      SetBlendMode(BLEND_NONE, 255);
    } else {
      SetBlendMode(BLEND_ALPHA, 96);
    }
    DrawImage(x + 32 * k, y, MenuImage(MENU_STAR, cell), 1);
  }
  SetDrawTint(255, 255, 255);
}

void DrawRowLabel(int32_t cell, int32_t x, int32_t y, bool selected) {
  if (selected) {
    SetBlendMode(BLEND_NONE, 255);
  } else {
    SetBlendMode(BLEND_ALPHA, 128);
  }
  DrawImage(x, y, MenuImage(MENU_FONT11, cell), 1);
}

void DrawHandicapPanel(int32_t p, const PanelColumn& column, int32_t y) {
  const int32_t bx = column.box;
  SetBlendMode(BLEND_ALPHA, 128);
  DrawRectangle(24 + bx, y + 44, 288 + bx, y + 208, PackScreenColor(0, 0, 0), 1);
  DrawRectangle(24 + bx, y + 44, 288 + bx, y + 208, PackScreenColor(255, 255, 255), 0);
  // Row 0 is spell stock and row 1 is power; the selected row's label and stars are drawn at full
  // strength.
  const bool stockRow = g_HandicapPanelRow[p] == 0;
  DrawRowLabel(0, 40 + bx, y + 82, stockRow);
  DrawRowLabel(1, 40 + bx, y + 135, !stockRow);
  const int32_t sx = 64 + column.stars;
  DrawStarRow(0, sx, y + 97, MAX_SPELL_STOCK, g_HandicapSpellStock[p], stockRow);
  // Power 0 lights one star, power 4 all five.
  DrawStarRow(1, sx, y + 150, MAX_POWER + 1, g_HandicapPower[p] + 1, !stockRow);
  SetBlendMode(BLEND_ALPHA, 255);
  DrawImage(32 + bx, y + 48, MenuImage(MENU_FONT12), 1);
  SetBlendMode(BLEND_NONE, 255);
}

void DrawAbsentPanel(int32_t p, const PanelColumn& column, int32_t y) {
  // The prompt's alpha follows g_CosTable at the clock's phase, scaled by 192/256.
  const float fade = g_CosTable[ClockPhase(g_SceneClock, PROMPT_PERIOD)] / 256.0f * 192.0f;
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(fade));
  DrawCentred(column.prompt, y + 124, MenuImage(MENU_WAIT));
  SetBlendMode(BLEND_ALPHA, 255);
  DrawCentred(column.prompt, y + 80, MenuImage(MENU_P_NUM, p));
}

void DrawJoinedPanel(int32_t p, int32_t col, int32_t row, bool decided) {
  const PanelColumn& column = kColumns[col];
  const int32_t y = 240 * row;
  const int32_t cursor = g_CharacterCursor[p];
  SetBlendMode(BLEND_ALPHA, decided ? 255 : 192);
  if (col == 0) {
    DrawImage(column.picture, y, MenuImage(MENU_BST, cursor), 1);
  } else {
    // The right column's picture is mirrored.
    DrawImageMirrored(column.picture, y, MenuImage(MENU_BST, cursor), 1);
  }
  SetBlendMode(BLEND_ALPHA, 96);
  // All four costume numbers are drawn faint first. The current one is then drawn again opaque in
  // its place: costume v sits at y + 110 + 12v and shows v + 1, so costume 2 shows "3" at y + 134.
  for (int32_t k = 1; k <= COSTUMES; ++k)
    DrawNumber(column.digits, y + 110 + 12 * (k - 1), k, true);
  SetBlendMode(BLEND_ALPHA, 255);
  // CPU slots show CPU_PLATE in place of their slot number.
  const int32_t plate = g_CpuControlled[p] == 1 ? CPU_PLATE : p;
  DrawCentred(column.plate, y + 170, MenuImage(MENU_P_NUM, plate));
  DrawCentred(column.name, y + 202, MenuImage(MENU_NAME, cursor % 12));
  // The profile's y steps by 249 per row, not by the 240 used for the other parts.
  DrawImage(column.profile, 249 * row + 1, MenuImage(MENU_FONT06, cursor % 6), 1);
  SetBlendMode(BLEND_ALPHA, 255);
  const int32_t v = g_CostumeSlot[p];
  DrawNumber(column.digits, y + 110 + 12 * v, v + 1, true);
  // The handicap panel is drawn only while the slot is still choosing and its panel is open.
  if (!decided && g_HandicapPanelOpen[p] != 0) DrawHandicapPanel(p, column, y);
}

void DrawSlotPanel(int32_t p) {
  const int32_t col = p % 2;
  const int32_t row = p / 2;
  SetBlendMode(BLEND_ALPHA, 255);
  switch (g_SelectState[p]) {
    case SELECT_ABSENT:
      DrawAbsentPanel(p, kColumns[col], 240 * row);
      return;
    case SELECT_CHOOSING:
    case SELECT_CPU_PENDING:
      DrawJoinedPanel(p, col, row, false);
      return;
    case SELECT_DONE:
    case SELECT_CPU_DONE:
      DrawJoinedPanel(p, col, row, true);
      return;
  }
}

void DrawBandAndTicker() {
  SetBlendMode(BLEND_ALPHA, 64);
  DrawRectangle(0, 230, 640, 250, PackScreenColor(0, 0, 0), 1);
  SetBlendMode(BLEND_NONE, 255);
  // The ticker moves left 2 pixels a frame: from x 642 at clock % 800 == 0 to -956 at 799, then it
  // starts again.
  DrawImage(642 - 2 * (g_SceneClock % TICKER_PERIOD), 233, MenuImage(MENU_FONT05), 1);
}

}  // namespace

void DrawCharacterSelect(int32_t type) {
  DrawScreenHeader(1, 1 + g_TeamMode, true);
  // A story select draws only slot 0; the other types draw every slot in play.
  const int32_t panels = type == SELECT_TYPE_STORY ? 1 : PlayersInPlay();
  for (int32_t p = 0; p < panels; ++p) DrawSlotPanel(p);
  DrawBandAndTicker();
}
