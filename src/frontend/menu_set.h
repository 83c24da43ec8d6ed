// The sheets of the menu graphic set by their slot in g_GraphicSlots, as the
// resource loader fills them for every front-end screen.
#pragma once

#include <cstdint>

#include "core/resources.h"
#include "platform/kit.h"

enum MenuSheet : int32_t {
  MENU_G_O2 = 0,
  MENU_G_O = 1,
  MENU_BST = 2,
  MENU_PUSH = 3,
  MENU_C_LOGO = 4,
  MENU_C_LOGO2 = 5,
  MENU_MAPT = 6,
  MENU_NAME = 7,
  MENU_FONT01 = 8,
  MENU_FONT02 = 9,
  MENU_FONT03 = 10,
  MENU_FONT04 = 11,
  MENU_FONT05 = 12,
  MENU_FONT06 = 13,
  MENU_LINE = 14,
  MENU_BGT00 = 15,
  MENU_BGT01 = 16,
  MENU_BGT02 = 17,
  MENU_BGT03 = 18,
  MENU_LOGO00 = 19,
  MENU_GREEN = 20,
  MENU_KAK = 21,
  MENU_C_BG = 22,
  MENU_P_NUM = 23,
  MENU_NUMT = 24,
  MENU_WAIT = 25,
  MENU_FONT07 = 26,
  MENU_FONT08 = 27,
  MENU_FONT11 = 28,
  MENU_FONT12 = 29,
  MENU_STAR = 30,
};

// The cell of the p_num sheet that names a CPU-controlled slot; cells 0-3
// name the players.
constexpr int32_t CPU_PLATE = 4;

// The image handle of a cell of a menu sheet.
inline int32_t MenuImage(int32_t sheet, int32_t cell = 0) {
  return g_GraphicSlots[sheet][cell];
}

// A picture centred on x, y, unscaled and unturned, colour key on.
inline void DrawCentred(int32_t x, int32_t y, int32_t handle) {
  DrawImageRotated(x, y, 1.0, 0.0, handle, 1, 0);
}

// A box of one colour over the whole screen, under the current blend mode.
inline void FillScreen(int32_t r, int32_t g, int32_t b) {
  DrawRectangle(0, 0, 640, 480, PackScreenColor(r, g, b), 1);
}
