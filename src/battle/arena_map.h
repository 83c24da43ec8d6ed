// The arena's grid of 32-pixel cells, the block damage, and collision with
// the map.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/battle_objects.h"

constexpr int MAP_COLUMNS = 20;
constexpr int MAP_ROWS = 15;
constexpr int MAP_GRID_ROWS = 25;  // rows 15-24 are room the maps leave empty
constexpr int MAP_CELL_PX = 32;
constexpr int MAP_BLOCK_ENTRIES = MAP_COLUMNS * MAP_ROWS;
constexpr int32_t BLOCK_BREAK_FRAMES = 96;

// Cell values.
constexpr int32_t MAP_CELL_EMPTY = 0;
constexpr int32_t MAP_CELL_WALL = 4;
constexpr int32_t MAP_CELL_LAST_OBSTACLE = 30;   // 5-30 stop players and items, not shots
constexpr int32_t MAP_CELL_LAST_WIDE_PART = 33;  // 31-33 right-hand parts of wide blocks

// Cells 1-3 hold the blocks that shots break.
inline bool IsBreakableCell(int32_t value) {
  return value >= 1 && value <= 3;
}

// Cell (column c, row r) is entry r x 20 + c.
extern int32_t g_MapCells[MAP_GRID_ROWS * MAP_COLUMNS];
extern int32_t g_MapCols;
extern int32_t g_MapRows;
// Cells holding a breakable block (1-3) in the grid after the last read.
extern int16_t g_BreakableBlockCount;
extern int32_t g_BlockDamage[MAP_BLOCK_ENTRIES];
extern int32_t g_BlockBreakTimer[MAP_BLOCK_ENTRIES];

// Reads an arena map file into the grid; a missing file changes nothing.
void ReadMapFile(const char* path);
// What ReadMapFile does with the open file: a 4-byte header (columns, rows,
// 16 bits each) and then the cells column by column. A file too short for
// its header changes nothing; cells the file does not deliver keep their
// values; cells beyond the grid are dropped.
void ReadMapFromStream(std::FILE* file);
// Moves (x, y) back out of the map from the previous position; returns the
// side that stopped it: 0 none, 1 right, 2 left, 3 down, 4 up.
int32_t MoveWithMapCollision(float& x, float& y, float previousX, float previousY, int32_t width,
                             int32_t height, int32_t yOffset);
// The smallest blocking cell value inside the box, or 0; its column and row
// in the out-arguments, which are left alone when nothing blocks.
int32_t FindMapBlockInBox(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t yOffset,
                          int32_t* column, int32_t* row);
// The block step of a shot's update, after the player and hazard tests found
// nothing.
void HitTestShotAgainstMap(BattleObject& shot, int32_t shotIndex);
