// The arena map: reading map files (malformed ones included), the block
// query, collision with walls and block edges, block hit points, and the
// block step of a shot with its damage, breaks and bounces.
#include "battle/arena_map.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/block_hit_points.h"
#include "battle/shot_placement.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

// The shot record used by every block-step test; StrikeMap always strikes this record.
constexpr int32_t kShot = 3;
// ReadMap writes the file under the forward-slash path and reads it back through this backslash
// one.
constexpr const char* kMapPath = "Resource\\Mpd\\00.mpd";

// g_MapCells is row-major with MAP_COLUMNS cells per row, while map files run column by column.
// For example, Cell(2, 0) is index 2.
int32_t& Cell(int32_t column, int32_t row) {
  return g_MapCells[row * MAP_COLUMNS + column];
}

// The same row-major index, used for per-block arrays such as g_BlockDamage and g_BlockBreakTimer.
// With 20 columns, (5, 3) is 3 × 20 + 5 = 65.
int32_t BlockIndex(int32_t column, int32_t row) {
  return row * MAP_COLUMNS + column;
}

// A map file: the two counts, then the given body bytes.
std::string MapFile(uint16_t columns, uint16_t rows, const std::string& body) {
  // The counts are 16-bit little-endian: 20 columns become the bytes 0x14 then 0x00.
  std::string bytes;
  bytes += static_cast<char>(columns & 0xFF);
  bytes += static_cast<char>(columns >> 8);
  bytes += static_cast<char>(rows & 0xFF);
  bytes += static_cast<char>(rows >> 8);
  return bytes + body;
}

// A whole 20 x 15 body, column by column, every cell the given value.
std::string FullBody(char value) {
  return std::string(MAP_COLUMNS * MAP_ROWS, value);
}

class ArenaMapTest : public BattleTest {
 protected:
  void FillGrid(int32_t value) {
    for (int32_t& cell : g_MapCells) cell = value;
  }

  void ReadMap(const std::string& bytes) {
    WriteFile("Resource/Mpd/00.mpd", bytes);
    ReadMapFile(kMapPath);
  }

  // A shot of slot 0 whose block box (hit radius 24: 16 x 16) lies inside
  // cell (column, row).
  BattleObject& ShotInCell(int32_t column, int32_t row, uint16_t hitType, uint16_t damage = 10) {
    // The centre is (column × 32 + 16, row × 32 + 8). For cell (5, 5) that gives (176, 168), and
    // the block box, 4 px lower and 16 square, spans 168 to 184 across and 164 to 180 down, inside
    // the cell's 160 to 191.
    ShotSetup setup;
    setup.x = column * 32.0f + 16.0f;
    setup.y = row * 32.0f + 8.0f;  // the block box sits 4 px lower
    setup.info = {damage, 10, 24, hitType, 0};
    return PlaceShot(kShot, setup);
  }

  void StrikeMap() { HitTestShotAgainstMap(g_Shots[kShot], kShot); }
};

// --- Reading ----------------------------------------------------------------------------

TEST_F(ArenaMapTest, AMapLandsColumnByColumnAndCountsItsBreakableBlocks) {
  std::string body = FullBody(0);
  // The body offset is column × MAP_ROWS + row, because the file runs column by column.
  body[0 * MAP_ROWS + 1] = 4;    // column 0, row 1
  body[2 * MAP_ROWS + 0] = 1;    // column 2, row 0
  body[19 * MAP_ROWS + 14] = 3;  // column 19, row 14
  body[5 * MAP_ROWS + 7] = 2;
  body[6 * MAP_ROWS + 7] = 32;

  ReadMap(MapFile(20, 15, body));

  EXPECT_EQ(g_MapCols, 20);
  EXPECT_EQ(g_MapRows, 15);
  EXPECT_EQ(Cell(0, 1), 4);
  EXPECT_EQ(Cell(2, 0), 1);
  EXPECT_EQ(Cell(19, 14), 3);
  EXPECT_EQ(Cell(6, 7), 32);
  EXPECT_EQ(Cell(1, 0), 0);
  // Kinds 1, 2 and 3 count, while 4 and 32 do not, giving three in all.
  EXPECT_EQ(g_BreakableBlockCount, 3);
}

TEST_F(ArenaMapTest, MalformedFilesGiveASafeResult) {
  struct Case {
    const char* what;
    bool write;
    std::string bytes;
    int32_t columns;  // g_MapCols afterwards (-7: left alone)
    int32_t cellZeroZero;
    int32_t cellTwoZero;  // column 2, row 0
    int32_t breakable;
  };
  // A missing, empty or truncated-header file changes nothing. A header alone sets the columns and
  // counts the untouched 2s, 20 × 15 of them. A short body overwrites only what it holds: 31 bytes
  // fill columns 0 and 1 and row 0 of column 2. Oversized counts are clipped to the 20 × 25 grid,
  // so the huge header counts 500 and the 3 × 30 file counts the 25 grid-height 3s of column 0.
  const Case cases[] = {
      {"missing", false, "", -7, 2, 2, -7},
      {"empty", true, "", -7, 2, 2, -7},
      {"shorter than its header", true, std::string("\x14\x00\x0F", 3), -7, 2, 2, -7},
      {"a header alone keeps the cells and counts them", true, MapFile(20, 15, ""), 20, 2, 2, 300},
      {"a short body sets what it holds", true, MapFile(20, 15, std::string(31, '\0')), 20, 0, 0,
       300 - 31},
      {"a huge header over a short body", true, MapFile(65535, 65535, std::string(10, '\1')), 65535,
       1, 2, 500},
      {"rows past the grid are dropped", true,
       MapFile(3, 30, std::string(30, '\3') + std::string(30, '\0') + std::string(30, '\4')), 3, 3,
       4, 25},
      {"no columns", true, MapFile(0, 15, FullBody(4)), 0, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillGrid(2);
    // A value of -7 marks anything the read left alone.
    g_MapCols = -7;
    g_BreakableBlockCount = -7;
    if (c.write) {
      ReadMap(c.bytes);
    } else {
      // 07.mpd is never written, so this is the missing-file case.
      ReadMapFile("Resource\\Mpd\\07.mpd");
    }
    EXPECT_EQ(g_MapCols, c.columns);
    EXPECT_EQ(Cell(0, 0), c.cellZeroZero);
    EXPECT_EQ(Cell(2, 0), c.cellTwoZero);
    EXPECT_EQ(g_BreakableBlockCount, c.breakable);
  }
}

TEST_F(ArenaMapTest, CellsBeyondTheGridAreDropped) {
  // 30 columns of 15 rows: columns 20-29 hold walls that must land nowhere.
  std::string body = std::string(20 * 15, '\1') + std::string(10 * 15, '\4');
  FillGrid(0);

  ReadMap(MapFile(30, 15, body));

  for (int32_t row = 0; row < MAP_ROWS; ++row) {
    for (int32_t column = 0; column < MAP_COLUMNS; ++column) ASSERT_EQ(Cell(column, row), 1);
  }
  // Rows from MAP_ROWS up to MAP_GRID_ROWS stay 0, so a 15-row file fills only the top of the
  // larger grid.
  for (int32_t row = MAP_ROWS; row < MAP_GRID_ROWS; ++row) ASSERT_EQ(Cell(0, row), 0);
  // All 300 in-grid cells hold 1, and the dropped columns of 4 add nothing.
  EXPECT_EQ(g_BreakableBlockCount, 300);
}

TEST_F(ArenaMapTest, AHugeHeaderOverALongBodyReadsInBoundedTime) {
  const auto start = std::chrono::steady_clock::now();

  // The header claims about 4.3 billion cells over a 3 MiB body. Filling Cell(19, 24), the last of
  // the grid's 20 × 25, shows the read filled the whole grid and stopped there.
  ReadMap(MapFile(65535, 65535, std::string(3 << 20, '\1')));

  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(2));
  EXPECT_EQ(Cell(19, 24), 1);
  EXPECT_EQ(g_BreakableBlockCount, 500);
}

// --- The block query -------------------------------------------------------------------------

TEST_F(ArenaMapTest, ABoxInsideOneCellScansOnlyThatCell) {
  FillGrid(4);
  Cell(1, 1) = 0;
  int32_t column = -9;
  int32_t row = -9;

  // A box centred at (48, 48) and 32 square spans 32 to 63 both ways, exactly cell (1, 1). The
  // surrounding 4s lie outside it, so the result is 0.
  EXPECT_EQ(FindMapBlockInBox(48, 48, 32, 32, 0, &column, &row), 0);
  EXPECT_EQ(column, -9);  // left alone when nothing blocks
  EXPECT_EQ(row, -9);

  Cell(1, 1) = 7;
  EXPECT_EQ(FindMapBlockInBox(48, 48, 32, 32, 0, &column, &row), 7);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
}

TEST_F(ArenaMapTest, TheSmallestValueWinsAndTheFirstOfEquals) {
  Cell(3, 4) = 9;
  Cell(4, 3) = 2;
  Cell(4, 4) = 2;
  Cell(3, 3) = 5;
  int32_t column = 0;
  int32_t row = 0;

  // The box spans 96 to 159 and covers cells 3 and 4 both ways. The 2 is the smallest nonzero
  // value, and (4, 3) is met before (4, 4), so row 3 is reported.
  EXPECT_EQ(FindMapBlockInBox(128, 128, 64, 64, 0, &column, &row), 2);
  EXPECT_EQ(column, 4);
  EXPECT_EQ(row, 3);

  g_BlockBreakTimer[BlockIndex(4, 3)] = 50;
  g_BlockBreakTimer[BlockIndex(4, 4)] = 50;
  // With both 2s breaking, they no longer count, and the 5 at (3, 3) is the smallest left.
  EXPECT_EQ(FindMapBlockInBox(128, 128, 64, 64, 0, &column, &row), 5);
}

TEST_F(ArenaMapTest, OnlyCellsOfTheMapBlock) {
  // Only the bottom-right cell holds anything, so a nonzero result means the box reached (19, 14).
  Cell(19, 14) = 4;
  struct Case {
    int32_t cx, cy, w, h;
    int32_t expected;
  };
  const Case cases[] = {
      {640, 470, 32, 16, 4},  // reaches column 20 and row 15: they count as empty
      {700, 470, 32, 16, 0},  // right column 21
      {620, 520, 32, 32, 0},  // bottom row 16
      {-40, 10, 32, 32, 0},
      {620, 470, 0x7FFFFFFF, 0x7FFFFFFF, 0},  // right column far past 20, without overflow
      {INT32_MAX, INT32_MIN, 32, 32, 0},
  };
  for (const Case& c : cases) {
    int32_t column = 0;
    int32_t row = 0;
    EXPECT_EQ(FindMapBlockInBox(c.cx, c.cy, c.w, c.h, 0, &column, &row), c.expected)
        << c.cx << ", " << c.cy << " box " << c.w << " x " << c.h;
  }
}

// --- Collision -----------------------------------------------------------------------------

TEST_F(ArenaMapTest, APlayersBoxStopsAtWallAndBlockEdges) {
  struct Case {
    const char* what;
    int32_t column, row;  // the blocking cell
    float x, y, previousX, previousY;
    int32_t side;
    float endX, endY;
  };
  // Side 1 is right, 2 left, 3 down, 4 up and 0 none. Horizontally the box is 32 wide about x, so
  // a move right into column 5 at 160 stops at 144, and a move left stops at 192 + 16 = 208.
  // Vertically the numbers show the box spanning y to y + 32: moving down it stops at 160 - 32 =
  // 128, and moving up at 192.
  const Case cases[] = {
      {"moving right", 5, 3, 150.0f, 96.0f, 140.0f, 96.0f, 1, 144.0f, 96.0f},
      {"moving left", 5, 3, 200.0f, 96.0f, 215.0f, 96.0f, 2, 208.0f, 96.0f},
      {"moving down", 3, 5, 112.0f, 135.0f, 112.0f, 120.0f, 3, 112.0f, 128.0f},
      {"moving up", 3, 5, 112.0f, 190.0f, 112.0f, 200.0f, 4, 112.0f, 192.0f},
      {"standing still inside", 3, 5, 112.0f, 150.0f, 112.0f, 150.0f, 0, 112.0f, 150.0f},
      {"clear of the block", 3, 5, 112.0f, 100.0f, 112.0f, 90.0f, 0, 112.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillGrid(0);
    Cell(c.column, c.row) = MAP_CELL_WALL;
    float x = c.x;
    float y = c.y;
    EXPECT_EQ(MoveWithMapCollision(x, y, c.previousX, c.previousY, 32, 32, 16), c.side);
    EXPECT_FLOAT_EQ(x, c.endX);
    EXPECT_FLOAT_EQ(y, c.endY);
  }
}

TEST_F(ArenaMapTest, AMoveIntoACornerStopsVerticallyAndCorrectsXOnlyBesideAFreeCell) {
  // A wall row along row 5, columns 3-6: moving down-right into it.
  for (int32_t column = 3; column <= 6; ++column) Cell(column, 5) = MAP_CELL_WALL;
  float x = 150.0f;
  float y = 140.0f;
  EXPECT_EQ(MoveWithMapCollision(x, y, 140.0f, 125.0f, 32, 32, 16), 3);
  EXPECT_FLOAT_EQ(x, 150.0f);  // the horizontal probe was clear
  EXPECT_FLOAT_EQ(y, 128.0f);

  // An inner corner: walls to the right (column 5, rows 3-4) and below.
  FillGrid(0);
  Cell(5, 3) = Cell(5, 4) = Cell(4, 5) = Cell(5, 5) = MAP_CELL_WALL;
  x = 150.0f;
  y = 135.0f;
  // Here the horizontal probe meets the wall at column 5, rows 3 and 4, so x is also pulled back
  // to 144. The reported side is still 3.
  EXPECT_EQ(MoveWithMapCollision(x, y, 140.0f, 125.0f, 32, 32, 16), 3);
  EXPECT_FLOAT_EQ(x, 144.0f);
  EXPECT_FLOAT_EQ(y, 128.0f);
}

TEST_F(ArenaMapTest, ABreakingBlockNoLongerBlocks) {
  Cell(5, 3) = 1;
  g_BlockBreakTimer[BlockIndex(5, 3)] = 40;
  float x = 150.0f;
  float y = 96.0f;

  // A break timer of 40 makes the kind-1 block pass-through: the side is 0 and x is unchanged.
  EXPECT_EQ(MoveWithMapCollision(x, y, 140.0f, 96.0f, 32, 32, 16), 0);
  EXPECT_FLOAT_EQ(x, 150.0f);
}

// --- Hit points --------------------------------------------------------------------------

TEST_F(ArenaMapTest, BlockHitPointsByKindArenaAndObstacleStrength) {
  struct Case {
    int32_t arena, kind, strength, hitPoints;
  };
  // Strength 1 reads the table directly. Strength 0 halves it and 2 doubles it (444 becomes 222 or
  // 888), while 7 or -1 read as 1. A kind an arena lacks gives 0, and so do arenas 7 and -1
  // throughout.
  const Case cases[] = {
      {0, 1, 1, 280},
      {0, 2, 1, 444},
      {1, 3, 1, 280},
      {2, 2, 1, 380},
      {3, 3, 1, 200},
      {4, 1, 1, 200},
      {4, 2, 1, 320},
      {4, 3, 1, 0},
      {6, 2, 1, 0},
      {0, 2, 0, 222},
      {0, 2, 2, 888},
      {3, 3, 0, 100},
      {0, 2, 7, 444},
      {0, 2, -1, 444},
      // Outside the table: arena 7's kind 3, a removed cell on arena 0.
      {7, 3, 1, 0},
      {0, 0, 1, 0},
      {7, 3, 2, 0},
      {-1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    g_ArenaId = c.arena;
    g_GameConfig.obstacleStrength = c.strength;
    EXPECT_EQ(ArenaBlockHitPoints(c.kind), c.hitPoints)
        << "arena " << c.arena << ", kind " << c.kind << ", strength " << c.strength;
  }
  // Far out-of-range arguments also yield 0.
  EXPECT_EQ(BlockHitPoints(INT32_MAX, INT32_MAX), 0);
}

// --- The block step ----------------------------------------------------------------------

TEST_F(ArenaMapTest, EachHitTypeDamagesBlocksInItsOwnRhythm) {
  struct Case {
    uint16_t hitType;
    int32_t clock;
    int32_t damage;
    int32_t state;  // the shot's afterwards
  };
  // A single hit strikes at any clock for the full 10 and ends the shot. The late and plain
  // piercers strike only on some clocks (8, also -8) for half, 5, and fly on. Stream strikes at 7
  // and beam at 10 for double, 20, but neither at 6 or 7 respectively. The stream ends its shot
  // and the beam flies on, while pierce-no-map never touches blocks.
  const Case cases[] = {
      {HIT_TYPE_SINGLE, 5, 10, 0},     {HIT_TYPE_PIERCE_LATE, 5, 0, 1},
      {HIT_TYPE_PIERCE_LATE, 8, 5, 1}, {HIT_TYPE_STREAM, 6, 0, 0},
      {HIT_TYPE_STREAM, 7, 20, 0},     {HIT_TYPE_BEAM, 7, 0, 1},
      {HIT_TYPE_BEAM, 10, 20, 1},      {HIT_TYPE_PIERCE, 6, 0, 1},
      {HIT_TYPE_PIERCE, -8, 5, 1},     {HIT_TYPE_PIERCE_NO_MAP, 8, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hit type " << c.hitType << ", clock " << c.clock);
    ResetBattle();
    Cell(5, 5) = 1;
    g_SceneClock = c.clock;
    ShotInCell(5, 5, c.hitType);
    StrikeMap();
    EXPECT_EQ(g_BlockDamage[BlockIndex(5, 5)], c.damage);
    EXPECT_EQ(g_Shots[kShot].state, c.state);
  }
}

TEST_F(ArenaMapTest, WallsStopShotsButPiercersAndBeamsPassSilently) {
  for (uint16_t type = HIT_TYPE_SINGLE; type <= HIT_TYPE_PIERCE_NO_MAP; ++type) {
    SCOPED_TRACE(testing::Message() << "hit type " << type);
    ResetBattle();
    Cell(5, 5) = MAP_CELL_WALL;
    g_SceneClock = 9;
    BattleObject& shot = ShotInCell(5, 5, type);
    shot.hp = 0;  // a bouncing shot without budget ends too
    StrikeMap();
    // The passing types are the same ones that fly on through blocks above, and the wall takes no
    // damage from any type.
    const bool passes = type == HIT_TYPE_PIERCE_LATE || type == HIT_TYPE_BEAM ||
                        type == HIT_TYPE_PIERCE || type == HIT_TYPE_PIERCE_NO_MAP;
    EXPECT_EQ(shot.state, passes ? 1 : 0);
    EXPECT_EQ(g_BlockDamage[BlockIndex(5, 5)], 0);
  }
}

TEST_F(ArenaMapTest, ObstaclesAndEmptyCellsAreNoContactForShots) {
  // None of these values stops a single-hit shot, from empty 0 up to 255.
  for (int32_t value : {0, 5, 30, 34, 255}) {
    ResetBattle();
    Cell(5, 5) = value;
    ShotInCell(5, 5, HIT_TYPE_SINGLE);
    StrikeMap();
    EXPECT_EQ(g_Shots[kShot].state, 1) << "cell value " << value;
  }
}

TEST_F(ArenaMapTest, ABlockBreaksAtItsHitPointsAndCountsForTheShooter) {
  g_ArenaId = 0;
  Cell(5, 5) = 1;
  g_BlockDamage[BlockIndex(5, 5)] = 270;
  ShotInCell(5, 5, HIT_TYPE_SINGLE, 9);
  StrikeMap();
  EXPECT_EQ(g_BlockBreakTimer[BlockIndex(5, 5)], 0);  // 279 of 280

  ShotInCell(5, 5, HIT_TYPE_SINGLE, 1);
  StrikeMap();
  EXPECT_EQ(g_BlockBreakTimer[BlockIndex(5, 5)], BLOCK_BREAK_FRAMES);
  EXPECT_EQ(g_BlocksBroken[0], 1);
  // The break counts for slot 0, the shot's owner, and sets a screen shake of 20.
  EXPECT_EQ(g_ScreenShake, 20);
}

TEST_F(ArenaMapTest, WideBlocksReleaseTheirNeighboursByArena) {
  struct Case {
    int32_t arena;
    int32_t kind;
    bool right;
    bool twoRight;
  };
  // A kind's break also releases the parts of value 30 + kind to its right. Kind 2 is two cells
  // wide on arenas 0 and 4 and three on arenas 2 and 3. Kind 1 is two wide on arena 2. Every other
  // pairing here releases nothing.
  const Case cases[] = {
      {0, 2, true, false},  {0, 1, false, false}, {1, 2, false, false},
      {2, 1, true, false},  {2, 2, true, true},   {3, 2, true, true},
      {3, 3, false, false}, {4, 2, true, false},  {5, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arena " << c.arena << ", kind " << c.kind);
    ResetBattle();
    g_ArenaId = c.arena;
    Cell(5, 5) = c.kind;
    Cell(6, 5) = 30 + c.kind;
    Cell(7, 5) = 30 + c.kind;
    // Damage 1000 breaks any block here at the first hit.
    ShotInCell(5, 5, HIT_TYPE_SINGLE, 1000);
    StrikeMap();
    EXPECT_EQ(g_BlockBreakTimer[BlockIndex(5, 5)], BLOCK_BREAK_FRAMES);
    EXPECT_EQ(g_BlockBreakTimer[BlockIndex(6, 5)], c.right ? BLOCK_BREAK_FRAMES : 0);
    EXPECT_EQ(g_BlockBreakTimer[BlockIndex(7, 5)], c.twoRight ? BLOCK_BREAK_FRAMES : 0);
  }
}

TEST_F(ArenaMapTest, ARightHandPartDamagesItsMainCell) {
  g_ArenaId = 2;
  Cell(4, 5) = 2;
  Cell(5, 5) = 32;
  Cell(6, 5) = 32;
  // On arena 2 kind 2 is three wide, so the part at column 6 belongs to the main cell at column 4,
  // and the full 10 lands there.
  ShotInCell(6, 5, HIT_TYPE_SINGLE, 10);
  StrikeMap();
  EXPECT_EQ(g_BlockDamage[BlockIndex(4, 5)], 10);

  // Piercers take half at the part and half again for their type.
  g_SceneClock = 8;
  ShotInCell(5, 5, HIT_TYPE_PIERCE, 10);
  StrikeMap();
  // The 10 is halved at the part to 5, then halved again for the pierce type at clock 8 to 2 in
  // integers: 10 + 2 = 12.
  EXPECT_EQ(g_BlockDamage[BlockIndex(4, 5)], 12);
}

TEST_F(ArenaMapTest, ARightHandPartAtTheLeftEdgeIsNoContact) {
  struct Case {
    int32_t column0, column1;
    int32_t struck;
  };
  // The 31 and 33 at column 0 are struck directly. With 32 at both columns 0 and 1, the strike is
  // at column 1. In every case the main cell would lie left of column 0, so the shot flies on and
  // no block anywhere takes damage.
  const Case cases[] = {{31, 0, 0}, {33, 0, 0}, {32, 32, 1}};
  for (const Case& c : cases) {
    ResetBattle();
    Cell(0, 6) = c.column0;
    Cell(1, 6) = c.column1;
    Cell(19, 5) = 2;  // the end of the row above, where a stray write would land
    ShotInCell(c.struck, 6, HIT_TYPE_SINGLE, 1000);
    StrikeMap();
    EXPECT_EQ(g_Shots[kShot].state, 1) << "part at column " << c.struck;
    for (int32_t damage : g_BlockDamage) ASSERT_EQ(damage, 0);
  }
}

TEST_F(ArenaMapTest, BlocksAtTheRightEdgeReleaseNoCellsOfTheNextRow) {
  g_ArenaId = 2;
  for (int32_t column : {18, 19}) {
    SCOPED_TRACE(testing::Message() << "column " << column);
    ResetBattle();
    g_ArenaId = 2;
    Cell(column, 14) = 2;
    Cell(column, 13) = 2;
    ShotInCell(column, 14, HIT_TYPE_SINGLE, 1000);
    StrikeMap();
    ShotInCell(column, 13, HIT_TYPE_SINGLE, 1000);
    StrikeMap();
    int32_t running = 0;
    for (int32_t timer : g_BlockBreakTimer) running += timer != 0 ? 1 : 0;
    // Three-wide kind 2 from column 18 breaks two cells per row, and from column 19 only one: 2 ×
    // (20 - column) over the two rows, with nothing carried onto column 0 of the next row.
    EXPECT_EQ(running, 2 * (20 - column));
    EXPECT_EQ(g_BlockBreakTimer[BlockIndex(0, 14)], 0);
  }
}

TEST_F(ArenaMapTest, ASurvivingRightHandPartBlocksButItsBlockBreaksOnce) {
  g_ArenaId = 1;  // kind 2 releases nothing to its right here
  Cell(5, 5) = 2;
  Cell(6, 5) = 32;
  ShotInCell(5, 5, HIT_TYPE_SINGLE, 1000);
  StrikeMap();
  ASSERT_EQ(g_BlocksBroken[0], 1);
  int32_t column = 0;
  int32_t row = 0;
  // The main cell broke, but the 32 part stays in the grid and is still found.
  EXPECT_EQ(FindMapBlockInBox(6 * 32 + 16, 5 * 32 + 16, 16, 16, 0, &column, &row), 32);

  // Each hit on the part still stops the shot. The block is not counted again while its main
  // cell's break is running.
  for (int32_t n = 0; n < 3; ++n) {
    BattleObject& shot = ShotInCell(6, 5, HIT_TYPE_SINGLE, 1000);
    StrikeMap();
    EXPECT_EQ(shot.state, 0);  // still stopped by the part
  }
  EXPECT_EQ(g_BlocksBroken[0], 1);

  // Its break over, the main cell is empty and its timer back at 0.
  g_BlockBreakTimer[BlockIndex(5, 5)] = 0;
  Cell(5, 5) = MAP_CELL_EMPTY;
  ShotInCell(6, 5, HIT_TYPE_SINGLE, 1000);
  StrikeMap();
  EXPECT_EQ(g_BlocksBroken[0], 1);
}

// A right-hand part beside no block of its own kind still breaks its main
// cell, once: that cell's break timer then stands for the rest of the round.
TEST_F(ArenaMapTest, ARightHandPartBesideNoBlockBreaksOnce) {
  struct Case {
    int32_t arena;
    int32_t main;
    uint16_t damage;
  };
  const Case cases[] = {
      {1, MAP_CELL_EMPTY, 1000}, {1, MAP_CELL_WALL, 1000}, {1, 10, 1000}, {1, 31, 1000},
      {1, MAP_CELL_EMPTY, 300},  {5, MAP_CELL_EMPTY, 1},  // no hit points: the first hit breaks it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "arena " << c.arena << ", main cell " << c.main << ", damage " << c.damage);
    ResetBattle();
    g_ArenaId = c.arena;
    Cell(4, 5) = MAP_CELL_EMPTY;
    Cell(5, 5) = c.main;
    Cell(6, 5) = 32;
    // The test reckons the part's main cell as column 4 when the cell at 5 is above
    // MAP_CELL_LAST_OBSTACLE, and as column 5 otherwise.
    const int32_t main = c.main > MAP_CELL_LAST_OBSTACLE ? 4 : 5;
    for (int32_t n = 0; n < 3; ++n) {
      ShotInCell(6, 5, HIT_TYPE_SINGLE, c.damage);
      StrikeMap();
      // A threshold of 444 takes one hit of 1000 but two of 300 (600). Arena 5 gives no hit
      // points, so even damage 1 breaks at once.
      const bool broken = c.arena == 5 || (n + 1) * c.damage >= 444;
      EXPECT_EQ(g_BlocksBroken[0], broken ? 1 : 0) << "hit " << n;
      EXPECT_EQ(g_BlockBreakTimer[BlockIndex(main, 5)], broken ? BLOCK_BREAK_FRAMES : 0);
    }
  }
}

TEST_F(ArenaMapTest, ArenaSevensKindThreeBlockBreaksAtTheFirstHit) {
  g_ArenaId = 7;
  Cell(5, 5) = 3;
  ShotInCell(5, 5, HIT_TYPE_SINGLE, 1);
  // Kind 3 has 0 hit points on arena 7, as the table above gives, so damage 1 breaks it.
  StrikeMap();
  EXPECT_EQ(g_BlockBreakTimer[BlockIndex(5, 5)], BLOCK_BREAK_FRAMES);
}

TEST_F(ArenaMapTest, CharacterFoursPiercerSometimesBreaksABlockAtOnce) {
  Player(0).characterId = 4;
  SeedRandom(17);
  int32_t instant = 0;
  for (int32_t n = 0; n < 90; ++n) {
    ResetBattle();
    Player(0).characterId = 4;
    // A kind-1 block: breaking a kind-2 one on arena 0 brings the falling
    // object, whose own flash follows.
    Cell(5, 5) = 1;
    g_SceneClock = 8;
    ShotInCell(5, 5, HIT_TYPE_PIERCE, 10);
    StrikeMap();
    // Without the instant break, half of 10 cannot reach kind 1's 280 on arena 0, so the timer
    // stays 0.
    if (g_BlockBreakTimer[BlockIndex(5, 5)] == 0) continue;
    ++instant;
    EXPECT_EQ(g_FlashTimer, 4);
    EXPECT_EQ(g_FlashLength, 6);
  }
  // With seed 17, between 1 and 29 of the 90 tries break at once, each with a flash timer of 4 and
  // length 6.
  EXPECT_GT(instant, 0);
  EXPECT_LT(instant, 30);
}

TEST_F(ArenaMapTest, ABouncingShotTurnsAtAWallWhileItsBudgetLasts) {
  Cell(6, 5) = MAP_CELL_WALL;
  BattleObject& shot = ShotInCell(5, 5, HIT_TYPE_BOUNCE);
  shot.x = 6 * 32.0f + 2.0f;  // its box (16 wide) reaches into the wall
  shot.trailX[0] = shot.x - 6.0f;
  shot.trailY[0] = shot.y;
  shot.vx = 6.0f;
  shot.vy = 1.0f;
  shot.heading = 10;
  shot.hp = 1;

  StrikeMap();

  EXPECT_EQ(shot.state, 1);
  // Reflected off the wall to its right, vx changes sign and heading 10 becomes 128 - 10 = 118. X
  // is set with its 16-wide box flush against the wall's left edge at 192 - 8, and the bounce
  // budget in hp drops from 1 to 0.
  EXPECT_FLOAT_EQ(shot.vx, -6.0f);
  EXPECT_EQ(shot.heading, 118);
  EXPECT_FLOAT_EQ(shot.x, 6 * 32.0f - 8.0f);
  EXPECT_EQ(shot.hp, 0);

  shot.x = 6 * 32.0f + 2.0f;  // touching again, with no budget left
  StrikeMap();
  EXPECT_EQ(shot.state, 0);
}

TEST_F(ArenaMapTest, CharacterEightsLungeBouncesItsOwnerIntoTheCharge) {
  Cell(5, 5) = MAP_CELL_WALL;
  Player(0).heading = 0;
  BattleObject& shot = ShotInCell(5, 5, HIT_TYPE_PIERCE);
  shot.characterId = 8;
  shot.attackNumber = 2;
  g_SceneClock = 8;

  StrikeMap();

  EXPECT_EQ(shot.state, 0);
  EXPECT_EQ(Player(0).state, STATE_CHARGE);
  // Character 8's attack 2 meeting a wall ends itself and throws its owner, facing heading 0, into
  // STATE_CHARGE with vx -4.
  EXPECT_FLOAT_EQ(Player(0).vx, -4.0f);
}

}  // namespace
