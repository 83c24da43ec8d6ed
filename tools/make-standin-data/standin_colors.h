// How stand-in pictures mark their cells, so a test can tell from one pixel
// of the screen which file and which cell was drawn.
//
// Every picture file the generator writes has a file index: its position in
// the sorted list of all picture paths of the catalogue (Catalogue()). Cell c
// of file f gets the colour
//
//   v = f x 2048 + c                                (22 bits; c < 2048)
//   s = ((v x 0x2F5A3B) mod 2^22) XOR (that >> 11)  (a bijection on 22 bits)
//   red = 2 x (s bits 15..21) + 1, green = 2 x (s bits 8..14), blue = s bits 0..7
//
// so no two (file, cell) pairs share a colour, neighbouring cells look
// different, and green is even: no cell colour is the pure-green colour key.
//
// Cell sheets: every cell is filled with its colour, framed by a 1-px pure
// green border (cells at least 3 px on both sides) and carries its cell
// number in small black or white digits at its top-left corner (where it
// fits). Some menu cells carry a label as well (family_menu_labels.cpp),
// kept clear of the border, the number and the probe point.
// ProbePoint gives a pixel of a cell that always shows the plain colour.
// Digit strips: pure green with a legible white digit; the cell colour marks
// the cell's top-left pixel.
// Glyph sheets: pure green, the glyph in light grey (fnt_b) or muted gold
// (fnt_a), well below white, so that text the game lights by drawing it
// again additively shows brighter; the 2 x 2 pixels at the top-left of each
// glyph's 24 x 24 window (sheet x 24 column + 2, y 24 row + 2) carry the
// cell colour.
// The player counts (numt) share one light fill, kPlayerCountFill, so that
// only the game's dimming tells the chosen count; each cell's colour is at
// its probe point.
//
// Light sheets, the pictures the game lays over the whole battle as light
// (added several layers deep), are dark with light detail instead, so the
// arena under them stays readable: light picture p (numbered in path order
// among the light pictures) marks its cell c with
//
//   n = p x 2048 + c + 1,  m = n x 40507 mod 16384  (a bijection on 14 bits)
//   red = 2 x (m mod 16), green = (m / 16) mod 32, blue = m / 512
//
// every channel under 32 and red even, so no light colour is any other
// cell's colour; the border is as on cell sheets and the number is drawn in
// kLightDetail.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

constexpr uint32_t kColorKey = 0x00FF00;
constexpr int kMaxCellsPerFile = 2048;

// The colour (0xRRGGBB) of cell `cell` of the picture with that file index.
constexpr uint32_t CellColorOf(uint32_t fileIndex, uint32_t cell) {
  const uint32_t v = (fileIndex * kMaxCellsPerFile + cell) & 0x3FFFFF;
  uint32_t s = (v * 0x2F5A3Bu) & 0x3FFFFF;
  s ^= s >> 11;
  const uint32_t red = ((s >> 15) & 0x7F) * 2 + 1;
  const uint32_t green = ((s >> 8) & 0x7F) * 2;
  const uint32_t blue = s & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

constexpr uint32_t kGlyphColorA = 0xB4A070;
constexpr uint32_t kGlyphColorB = 0xA8A8A8;
constexpr uint32_t kPlayerCountFill = 0xF0D878;

constexpr uint32_t kLightDetail = 0x707070;

// The colour of cell `cell` of the light picture with that light index.
constexpr uint32_t LightCellColorOf(uint32_t lightIndex, uint32_t cell) {
  const uint32_t n = lightIndex * kMaxCellsPerFile + cell + 1;
  const uint32_t m = (n * 40507u) & 0x3FFF;
  const uint32_t red = 2 * (m % 16);
  const uint32_t green = (m / 16) % 32;
  const uint32_t blue = m / 512;
  return (red << 16) | (green << 8) | blue;
}

// A pixel of a w x h cell (relative to its top-left) that shows the plain
// cell colour: clear of the border and of the cell number.
struct Point {
  int x, y;
};
constexpr Point ProbePoint(int width, int height) {
  return {width >= 3 ? width - 2 : width - 1, height >= 3 ? height - 2 : height - 1};
}

// The file index of a picture by its game path ("Resource\\shot02.dat"), or
// -1 when the generator writes no such picture.
int FileIndex(const std::string& gamePath);

// The colour of a cell of a picture by its game path; 0 for unknown files.
uint32_t CellColor(const std::string& gamePath, int cell);

}  // namespace standin
