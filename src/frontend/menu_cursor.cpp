/*
 * Holds the shared menu cursor, steps it with wrap-around, and draws a four-item menu whose
 * highlighted row slides in while g_HighlightTimer counts down from HIGHLIGHT_SLIDE_FRAMES; the
 * scenes set and decrement that timer themselves.
 */
#include "frontend/menu_cursor.h"

#include "core/resources.h"
#include "frontend/menu_set.h"
#include "platform/kit.h"

int32_t g_MenuCursor;
int32_t g_MenuCursorMemory;
int32_t g_HighlightTimer;

namespace {

constexpr int32_t ITEM_TOP = 212;
constexpr int32_t ITEM_SPACING = 60;
constexpr int32_t HIGHLIGHT_SLIDE = 10;

void DrawHighlightedItem(const MenuItemRow& row, int32_t y) {
  const int32_t timer = g_HighlightTimer;
  // The highlight moves right 2 px a frame over the first five frames (0, 2, 4, 6, 8 at timers 30
  // to 26), then rests 10 px right.
  const int32_t s = timer > 25 ? 2 * (HIGHLIGHT_SLIDE_FRAMES - timer) : HIGHLIGHT_SLIDE;
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(row.x + s + 20, y + 3, MenuImage(MENU_GREEN), 1);
  DrawImage(row.x + s + row.valueOffset + 50, y, MenuImage(MENU_FONT04, row.valueCell), 1);
  DrawImage(row.x + s + 50, y - 27, MenuImage(MENU_FONT01, row.labelCell), 1);
  // The explanation line fades in over all 30 frames without sliding: timer 15 gives alpha 127.
  const float shown = static_cast<float>(HIGHLIGHT_SLIDE_FRAMES - timer) * 0.033333335f;
  SetBlendMode(BLEND_ALPHA, static_cast<int32_t>(shown * 255.0f));
  DrawImage(row.x + 140, y + 23, MenuImage(MENU_FONT03, row.lineCell), 1);
}

}  // namespace

bool MoveMenuCursor(bool back, bool on, int32_t first, int32_t last) {
  if (back) {
    --g_MenuCursor;
    PlaySoundEffect(SE_SELECT);
  }
  if (on) {
    ++g_MenuCursor;
    PlaySoundEffect(SE_SELECT);
  }
  if (g_MenuCursor > last) g_MenuCursor = first;
  if (g_MenuCursor < first) g_MenuCursor = last;
  return back || on;
}

void DrawMenuItems(const MenuItemRow (&rows)[MENU_ITEM_ROWS], int32_t highlighted) {
  for (int32_t i = 0; i < MENU_ITEM_ROWS; ++i) {
    const int32_t y = ITEM_TOP + ITEM_SPACING * i;
    if (i == highlighted) {
      DrawHighlightedItem(rows[i], y);
    } else {
      SetBlendMode(BLEND_ALPHA, 128);
      DrawImage(rows[i].x + 50, y - 27, MenuImage(MENU_FONT01, rows[i].labelCell), 1);
    }
  }
}
