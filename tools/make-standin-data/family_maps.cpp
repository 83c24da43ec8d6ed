// The arena maps 00 to 05: 20 x 15 cells written column by column after
// their two 16-bit counts. Between them they hold walls, obstacles, every
// block kind and wide blocks shaped as the arenas that load each map break
// them, and they leave the four start corners free.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;

// '.' empty, '#' wall, '1'-'3' blocks, 'a'-'c' right-hand parts of wide
// blocks of kinds 1-3, 'o' and 'p' obstacles (cell values 5 and 30).
using Layout = const char* [kRows];

// Arenas 0 and 1: a kind-2 block is two cells wide. The upper left is a
// clearing where a fighter can walk a loop from the first corner.
constexpr Layout kMap00 = {
    "....................", "....................", ".............2b..2b.", "....................",
    ".............#..3...", ".............#......", ".............o..2b.1", ".............o..3...",
    ".............#..1...", ".............#......", "..............2b....", "....................",
    "..2b..1..3..2b..3...", "....................", "....................",
};

// Arenas 2 and 3: kind 1 two cells wide, kind 2 three.
constexpr Layout kMap01 = {
    "....................", "....................", "....1a......1a......", "....................",
    "......2bb..2bb......", "..3......##......3..", "....p..........p....", "..1a....3..3....1a..",
    "....p..........p....", "..3......##......3..", "......2bb..2bb......", "....................",
    "....1a......1a......", "....................", "....................",
};

// Arena 4: kind 2 two cells wide; the walkers cross rows 6-8.
constexpr Layout kMap02 = {
    "....................", "....................", "....2b......2b......", "....................",
    "..1....3....3....1..", "........####........", "....2b........2b....", "..o..1........1..o..",
    "....2b........2b....", "........####........", "..3....1....1....3..", "....................",
    "....2b......2b......", "....................", "....................",
};

// Arenas 5-7 give their blocks no hit points: every kind breaks at once.
constexpr Layout kMap03 = {
    "####################", "#..................#", "#...1a....2b....3c.#", "#..................#",
    "#.....3...o...1....#", "#...#####..#####...#", "#..................#", "#..2..p..1..p..2...#",
    "#..................#", "#...#####..#####...#", "#.....1...o...3....#", "#..................#",
    "#...3c....2b....1a.#", "#..................#", "#..................#",
};

constexpr Layout kMap04 = {
    "....................", "..#..............#..", "....................", "....................",
    "....1..2b..3c..1....", "....#..........#....", "..o...3......3...o..", "....2b..####..2b....",
    "..o...3......3...o..", "....#..........#....", "....1..2b..3c..1....", "..#..............#..",
    "....................", "....................", "....................",
};

constexpr Layout kMap05 = {
    "....................", "....................", "...3c..3c..3c..3c...", "....................",
    "..1..2..3..1..2..3..", "....................", "#######......#######", "......o..p..o.......",
    "#######......#######", "....................", "..3..2..1..3..2..1..", "....................",
    "...3c..3c..3c..3c...", "....................", "....................",
};

constexpr const Layout* kMaps[] = {&kMap00, &kMap01, &kMap02, &kMap03, &kMap04, &kMap05};

uint8_t CellValue(char symbol) {
  switch (symbol) {
    case '.':
      return 0;
    case '#':
      return 4;
    case '1':
    case '2':
    case '3':
      return static_cast<uint8_t>(symbol - '0');
    case 'a':
    case 'b':
    case 'c':
      return static_cast<uint8_t>(31 + (symbol - 'a'));
    case 'o':
      return 5;
    case 'p':
      return 30;
    default:
      std::fprintf(stderr, "make-standin-data: unknown map symbol '%c'\n", symbol);
      std::abort();
  }
}

standin::Bytes EncodeMap(const Layout& layout) {
  standin::Bytes bytes = {kColumns, 0, kRows, 0};
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row) {
      if (std::string(layout[row]).size() != kColumns) {
        std::fprintf(stderr, "make-standin-data: map row %d is not %d cells\n", row, kColumns);
        std::abort();
      }
      bytes.push_back(CellValue(layout[row][column]));
    }
  }
  return bytes;
}

}  // namespace

void AddFamily_maps(standin::Catalogue& catalogue) {
  for (int n = 0; n < static_cast<int>(std::size(kMaps)); ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "Resource\\Mpd\\%02d.mpd", n);
    const Layout& layout = *kMaps[n];
    catalogue.AddFile(path, [&layout](const standin::Entry&) { return EncodeMap(layout); });
  }
}
