// The one menu cursor that the title, the play-mode menu, the player count
// and team assignment share, its step with wrap-around, the value each of
// them takes on its first frame, and the list of four items with a sliding
// highlight that the title and the play-mode menu draw.
#pragma once

#include <cstdint>

constexpr int32_t HIGHLIGHT_SLIDE_FRAMES = 30;
constexpr int32_t MENU_ITEM_ROWS = 4;

extern int32_t g_MenuCursor;
extern int32_t g_MenuCursorMemory;
// Frames left of the highlighted item's slide-in.
extern int32_t g_HighlightTimer;

// Moves g_MenuCursor a step back for `back` and a step on for `on`, with the
// select sound for each step (both at once leave it in place and sound
// twice), then wraps it into first..last. True when a step was taken.
bool MoveMenuCursor(bool back, bool on, int32_t first, int32_t last);

// One row of a four-item menu: its x, where its value image sits right of
// it, and its cells of font04 (value), font01 (label) and font03 (the
// explanation line).
struct MenuItemRow {
  int32_t x;
  int32_t valueOffset;
  int32_t valueCell;
  int32_t labelCell;
  int32_t lineCell;
};

// Draws the four rows at y 212, 272, 332, 392: row `highlighted` slid in
// with its value and explanation, the others dimmed. -1 highlights none.
void DrawMenuItems(const MenuItemRow (&rows)[MENU_ITEM_ROWS], int32_t highlighted);
