// Battle drawing on the stand-in data: the battle set of a line-up loaded
// through the real resource loader, and the back buffer read back by cell
// colour (each stand-in cell has its own colour, so a pixel tells which
// cell of which file was drawn there).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"

class DrawingTest : public BattleTest {
 protected:
  void SetUp() override;

  // The battle set for these characters (costume 0 each) on the arena, the
  // players placed in their slots with nothing else on screen.
  void LoadBattle(std::initializer_list<int16_t> characters, int32_t arena);
  // The arena's background left out, so pictures fall on black.
  void BlackBackground();
  void ClearScreen();

 public:
  // 0xRRGGBB of the back buffer; 0 outside the screen.
  static uint32_t PixelAt(int x, int y);
  // How many pixels of the back buffer are not black.
  static int LitPixels();
};

// The colour of a cell of a stand-in file ("c_ka00" for Resource\c_ka00.dat).
uint32_t CellColour(const std::string& file, int cell);
// A colour drawn at blend amount a over black.
uint32_t Faded(uint32_t rgb, int amount);
// A picture drawn at the probe point under these blend amounts, one per
// draw, over black: summed when additive, a single amount under alpha or no
// blend.
struct Look {
  const char* file;  // nullptr: nothing drawn
  int cell;
  std::vector<int> amounts;
};
// The colour the look leaves at the probe point.
uint32_t Expected(const Look& look);

// A readable name for a colour: "c_ka00 cell 151", or the colour in hex.
std::string NameOfColour(uint32_t rgb);

// Whether the pixel shows the colour (within one step per channel).
::testing::AssertionResult ShowsColour(int x, int y, uint32_t rgb);
// Whether the pixel shows that cell of the file, drawn opaque.
::testing::AssertionResult ShowsCell(int x, int y, const std::string& file, int cell);

// Corners of a picture's footprint on the screen, clockwise from the top left.
enum Corner : int { TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT, NO_CORNER };
// The corner of the footprint (2 halfWidth x 2 halfHeight, centred on
// (cx, cy), over black) where a stand-in cell's number shows: the corner
// whose inside differs from the plain colour at the centre. NO_CORNER for
// none or more than one.
Corner MarkedCorner(int cx, int cy, int halfWidth, int halfHeight);
