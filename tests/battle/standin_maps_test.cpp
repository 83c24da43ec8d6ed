// The stand-in arena maps the tests and the demo run on: whole maps whose
// blocks break as their arenas break them, with the start corners free.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "battle/arena_map.h"
#include "battle/battle_fixture.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

class StandinMapsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    const fs::path source = fs::path(testsupport::StandinDataDir()) / "Resource" / "Mpd";
    fs::create_directories(fs::path(Dir()) / "Resource" / "Mpd");
    for (const auto& file : fs::directory_iterator(source)) {
      fs::create_symlink(file.path(),
                         fs::path(Dir()) / "Resource" / "Mpd" / file.path().filename());
    }
  }
};

// Cells are stored row by row. The -1 returned outside the grid makes a neighbour check at the
// edge fail its expectation instead of reading past g_MapCells.
int32_t CellAt(int32_t column, int32_t row) {
  if (column < 0 || column >= MAP_COLUMNS || row < 0 || row >= MAP_ROWS) return -1;
  return g_MapCells[row * MAP_COLUMNS + column];
}

// The cells right of a block of the kind that its arenas release with it.
int32_t ReleasedWidth(int32_t map, int32_t kind) {
  // For example, on map 1 a kind-2 block covers two more cells to its right. On maps 0 and 2 a
  // kind-2 block covers one, and a kind-1 block on map 1 also covers one.
  if ((map == 0 || map == 2) && kind == 2) return 1;
  if (map == 1 && kind == 1) return 1;
  if (map == 1 && kind == 2) return 2;
  return 0;
}

TEST_F(StandinMapsTest, EveryMapIsWholeWithFreeCornersAndConsistentWideBlocks) {
  std::set<int32_t> seen;
  for (int32_t map = 0; map <= 5; ++map) {
    SCOPED_TRACE(testing::Message() << "map " << map);
    // Every cell is set to 99 first, so a cell the reader does not write cannot keep an earlier
    // map's value.
    for (int32_t& cell : g_MapCells) cell = 99;
    char path[32];
    std::snprintf(path, sizeof path, "Resource\\Mpd\\%02d.mpd", map);
    ReadMapFile(path);
    ASSERT_EQ(g_MapCols, MAP_COLUMNS);
    ASSERT_EQ(g_MapRows, MAP_ROWS);
    EXPECT_GT(g_BreakableBlockCount, 6);
    for (int32_t slot = 0; slot < PLAYER_SLOTS; ++slot) {
      // The start corners are (96, 96), (544, 96), (96, 442) and (544, 442), each checked as a
      // 32×32 box that must hold no block.
      const int32_t x = 96 + 448 * (slot % 2);
      const int32_t y = 96 + 346 * (slot / 2);
      EXPECT_EQ(FindMapBlockInBox(x, y, 32, 32, 16, nullptr, nullptr), 0) << "slot " << slot;
    }
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
      for (int32_t column = 0; column < MAP_COLUMNS; ++column) {
        const int32_t value = CellAt(column, row);
        seen.insert(value);
        // The cells right of a block of kind 1 to 3 must hold 30 plus the kind. Each such cell
        // points back to its block one or two columns to the left.
        if (value >= 1 && value <= 3) {
          for (int32_t k = 1; k <= ReleasedWidth(map, value); ++k) {
            EXPECT_EQ(CellAt(column + k, row), 30 + value) << column << ", " << row;
          }
        }
        if (value >= 31 && value <= 33) {
          const int32_t main = CellAt(column - 1, row) > 30 ? column - 2 : column - 1;
          EXPECT_EQ(CellAt(main, row), value - 30) << column << ", " << row;
        }
      }
    }
  }
  // The set gathers values from all six maps, so each value needs to appear in only one of them.
  for (int32_t value : {0, 1, 2, 3, 4, 5, 30, 31, 32, 33}) EXPECT_TRUE(seen.count(value)) << value;
}

}  // namespace
