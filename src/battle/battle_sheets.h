// Where the battle set's sheets sit in g_GraphicSlots: slot k is the k-th row
// the resource loader loads for a battle. Only the sheets the battle drawing
// names are listed.
#pragma once

#include <cstdint>

enum BattleSheet : int32_t {
  SHEET_TREE = 1,
  SHEET_SHOT01 = 8,
  SHEET_SHOT02 = 9,
  SHEET_SHOT02B = 10,
  SHEET_SHOT04 = 11,
  SHEET_SHOT05 = 12,
  SHEET_SHOT06 = 13,
  SHEET_SHOT07 = 14,
  SHEET_SHOT08 = 15,
  SHEET_SHOT09 = 16,
  SHEET_SHOT10 = 17,
  SHEET_SHOT11 = 18,
  SHEET_SHOT12 = 19,
  SHEET_SHOT13 = 20,
  SHEET_SHOT14 = 21,
  SHEET_SHOT15 = 22,
  SHEET_SHOT17 = 24,
  SHEET_SHOT18 = 25,
  SHEET_SHOT19 = 26,
  SHEET_SHOT21 = 28,
  SHEET_SHOT22 = 29,
  SHEET_SHOT23 = 30,
  SHEET_SHOT24 = 31,
  SHEET_SHOT25 = 32,
  SHEET_SHOT26 = 33,
  SHEET_SHOT27 = 34,
  SHEET_SHOT28 = 35,
  SHEET_SHOT29 = 36,
  SHEET_SHADOW = 43,
  SHEET_ITEM = 45,
  SHEET_CARD = 46,
  SHEET_EF06 = 52,
  SHEET_SHOT43 = 77,
  SHEET_SHOT44 = 78,
  SHEET_SHOT45 = 79,
  SHEET_CONT01 = 81,
  SHEET_CONT02 = 82,
  SHEET_CONT03 = 83,
};
