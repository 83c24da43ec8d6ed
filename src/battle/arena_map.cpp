#include "battle/arena_map.h"

#include <algorithm>

#include "battle/arena_hazards.h"
#include "battle/attack_spawner.h"
#include "battle/block_hit_points.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "battle/shot_geometry.h"
#include "battle/shot_hits.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "platform/kit.h"

int32_t g_MapCells[MAP_GRID_ROWS * MAP_COLUMNS];
int32_t g_MapCols;
int32_t g_MapRows;
int16_t g_BreakableBlockCount;
int32_t g_BlockDamage[MAP_BLOCK_ENTRIES];
int32_t g_BlockBreakTimer[MAP_BLOCK_ENTRIES];

namespace {

constexpr int32_t HEADER_BYTES = 4;
constexpr int32_t READ_CHUNK_BYTES = 4096;
constexpr int32_t FIRST_WIDE_PART = MAP_CELL_LAST_OBSTACLE + 1;
constexpr int32_t BLOCK_BOX_Y_OFFSET = 4;
constexpr int32_t ITEMS_PER_BREAK = 16;

int32_t CellIndex(int64_t column, int64_t row) {
  return static_cast<int32_t>(row * MAP_COLUMNS + column);
}

// --- Reading --------------------------------------------------------------------------

void StoreBodyBytes(const uint8_t* bytes, size_t count, uint64_t firstCell, uint32_t rows) {
  for (size_t k = 0; k < count; ++k) {
    const uint64_t cell = firstCell + k;
    const uint64_t row = cell % rows;
    if (row < MAP_GRID_ROWS) g_MapCells[CellIndex(cell / rows, row)] = bytes[k];
  }
}

int16_t CountBreakableCells(uint32_t columns, uint32_t rows) {
  int16_t count = 0;
  const uint32_t lastColumn = std::min<uint32_t>(columns, MAP_COLUMNS);
  const uint32_t lastRow = std::min<uint32_t>(rows, MAP_GRID_ROWS);
  for (uint32_t c = 0; c < lastColumn; ++c) {
    for (uint32_t r = 0; r < lastRow; ++r) {
      if (IsBreakableCell(g_MapCells[CellIndex(c, r)])) ++count;
    }
  }
  return count;
}

// --- Block queries --------------------------------------------------------------------

bool BoxBlocked(int64_t cx, int64_t cy, int32_t w, int32_t h, int32_t yOffset) {
  // Probes beside a box near the int32 edge land outside the map anyway.
  const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX));
  const int32_t y = static_cast<int32_t>(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX));
  int32_t column = 0;
  int32_t row = 0;
  return FindMapBlockInBox(x, y, w, h, yOffset, &column, &row) != 0;
}

// --- The block step of a shot -----------------------------------------------------------

struct StruckBlock {
  int32_t kind;
  int32_t column;  // the block's main cell
  int32_t row;
  int32_t damage;
};

// The block behind a cell value the shot touched; false when the value is no
// block to a shot.
bool FindStruckBlock(int32_t value, int32_t column, int32_t row, uint16_t hitType,
                     StruckBlock* block) {
  block->row = row;
  if (IsBreakableCell(value)) {
    block->kind = value;
    block->column = column;
    return true;
  }
  if (value < FIRST_WIDE_PART || value > MAP_CELL_LAST_WIDE_PART) return false;
  block->kind = value - MAP_CELL_LAST_OBSTACLE;
  // A right-hand part at the left edge has no main cell on the map: it must
  // not reach into the row above or before the grid.
  if (column < 1) return false;
  block->column = column - 1;
  if (g_MapCells[CellIndex(column - 1, row)] >= FIRST_WIDE_PART) block->column = column - 2;
  if (block->column < 0) return false;
  if (hitType == HIT_TYPE_PIERCE_LATE || hitType == HIT_TYPE_PIERCE) block->damage /= 2;
  return true;
}

// The hit types' rhythm at blocks; false when this update does nothing to
// the block.
bool TakesBlockDamageNow(BattleObject& shot, int32_t shotIndex, uint16_t hitType, int32_t* damage) {
  const int32_t clock = g_SceneClock;
  switch (hitType) {
    case HIT_TYPE_PIERCE_LATE:
    case HIT_TYPE_PIERCE:
      *damage /= 2;
      return clock % 4 == 0;
    case HIT_TYPE_STREAM:
      *damage *= 2;
      if (clock % 2 != 0) return true;
      EndShot(shot, shotIndex);
      return false;
    case HIT_TYPE_BEAM:
      *damage *= 2;
      return clock % 5 == 0;
    default:
      return true;
  }
}

void SetNeighbourBreakTimer(const StruckBlock& block, int32_t step) {
  // A block at the right edge has no neighbour there: the timer must not
  // reach into the next row or past the grid.
  if (block.column + step >= MAP_COLUMNS) return;
  g_BlockBreakTimer[CellIndex(block.column + step, block.row)] = BLOCK_BREAK_FRAMES;
}

void BreakWideNeighbours(const StruckBlock& block) {
  switch (g_ArenaId) {
    case 0:
    case 4:
      if (block.kind != 2) return;
      SetNeighbourBreakTimer(block, 1);
      SpawnArenaHazard();
      return;
    case 2:
    case 3:
      if (block.kind == 1 || block.kind == 2) SetNeighbourBreakTimer(block, 1);
      if (block.kind == 2) SetNeighbourBreakTimer(block, 2);
      return;
    default:
      return;
  }
}

void BreakBlock(const BattleObject& shot, const StruckBlock& block) {
  g_BlockBreakTimer[CellIndex(block.column, block.row)] = BLOCK_BREAK_FRAMES;
  BreakWideNeighbours(block);
  g_ScreenShake = 20;
  PlaySoundEffect(SE_BOMB);
  const int32_t slot = shot.slot;
  if (IsStatSlot(slot)) ++g_BlocksBroken[slot];
  SpawnItems(block.column, block.row, ITEMS_PER_BREAK, 0, slot);
  if (QualifiesForSpellItem(slot))
    SpawnItems(block.column, block.row, 1, ITEM_REQUEST_SPELL_AT_CELL, slot);
}

void DamageBlock(BattleObject& shot, const StruckBlock& block, uint16_t hitType,
                 int32_t hitPoints) {
  const int32_t index = CellIndex(block.column, block.row);
  // A block breaks once, or its standing right-hand part would drop items on
  // every hit. A main cell of 1-3 is emptied when its break is over. A main
  // cell that is no block (or no longer one) breaks only on the hit that
  // brings its damage up to the hit points (a block of none, on its first
  // hit); its break timer is never counted down and keeps it broken.
  const bool standing =
      g_BlockBreakTimer[index] == 0 &&
      (IsBreakableCell(g_MapCells[index]) || g_BlockDamage[index] < std::max(hitPoints, 1));
  g_BlockDamage[index] += block.damage;
  const bool luckyPierce = hitType == HIT_TYPE_PIERCE && IsPlayerSlot(shot.slot) &&
                           g_Players[shot.slot].characterId == 4;
  if (luckyPierce && RandomInt(8) == 7) {
    g_FlashTimer = 4;
    g_FlashLength = 6;
    g_BlockDamage[index] = hitPoints;
    DispatchShotHit(shot, shot, 15);
  }
  if (standing && g_BlockDamage[index] >= hitPoints) BreakBlock(shot, block);
}

void FollowUpAtMap(BattleObject& shot, int32_t shotIndex) {
  const int16_t owner = shot.characterId;
  const int32_t attack = shot.attackNumber;
  const bool firstPair = owner == 0 || owner == 10;
  if (firstPair && attack == 2) {
    g_ScreenShake = 10;
  } else if (firstPair && attack == 4) {
    g_ScreenShake = 20;
    if (g_ShotHitInfo[shotIndex].damage >= 70) SpawnAttack(shot, 7, shot.slot);
  } else if (owner == 10 && attack == 9) {
    g_ScreenShake = 30;
    if (const int32_t held = HeldPlayerSlot(shot); held >= 0) g_AttachedShotFlag[held] = 0;
    SpawnAttack(shot, 7, shot.slot);
  } else if ((owner == 1 && attack == 5) || (owner == 2 && attack == 4)) {
    SpawnAttack(shot, 8, shot.slot);
    DispatchShotHit(shot, shot, 14);
    g_ScreenShake = 20;
  } else if (owner == 2 && attack == 2) {
    SpawnAttack(shot, 7, shot.slot);
  } else if (owner == 2 && attack == 6) {
    SpawnAttack(shot, 9, shot.slot);
    if (IsPlayerSlot(shot.slot)) HopBack(g_Players[shot.slot]);
  } else if (owner == 8 && attack == 1) {
    g_ScreenShake = 8;
    shot.timer2 = 0;
    ReleaseKeepingRecord(shot, 7);
    EndShot(shot, shotIndex);
    SpawnEffect(shot, EFFECT_IMPACT);
  } else if (owner == 8 && (attack == 2 || attack == 4)) {
    EndShot(shot, shotIndex);
    if (IsPlayerSlot(shot.slot)) HopIntoCharge(g_Players[shot.slot], shot.slot);
  } else if (owner == 8 && attack == 3) {
    g_ScreenShake = 6;
    SpawnEffect(shot, EFFECT_SMALL_IMPACT);
  }
}

void BounceOffMap(BattleObject& shot, int32_t shotIndex) {
  shot.state = 1;
  if (shot.hp == 0) {
    EndShot(shot, shotIndex);
    return;
  }
  const int32_t box = g_ShotHitInfo[shotIndex].hitRadius - 8;
  const int32_t side = MoveWithMapCollision(shot.x, shot.y, shot.trailX[0], shot.trailY[0], box,
                                            box, BLOCK_BOX_Y_OFFSET);
  if (side == 1 || side == 2) {
    if (shot.vy != 0.0f) {
      shot.heading = WrapAngle(128 - shot.heading);
    } else {
      shot.heading = side == 1 ? 128 : 0;
    }
    shot.vx = -shot.vx;
  } else if (side == 3 || side == 4) {
    if (shot.vx != 0.0f) {
      shot.heading = WrapAngle(256 - shot.heading);
    } else {
      shot.heading = side == 3 ? 64 : 192;
    }
    shot.vy = -shot.vy;
  }
  --shot.hp;
  PlaySoundEffect(SE_WALL);
}

void TouchMap(BattleObject& shot, int32_t shotIndex, bool wall) {
  const uint16_t hitType = g_ShotHitInfo[shotIndex].hitType;
  if (wall && (hitType == HIT_TYPE_PIERCE_LATE || hitType == HIT_TYPE_BEAM)) return;
  if (hitType != HIT_TYPE_PIERCE_LATE && hitType != HIT_TYPE_BEAM && hitType != HIT_TYPE_PIERCE) {
    EndShot(shot, shotIndex);
  }
  PlaySoundEffect(SE_WALL);
  const bool grab = (shot.characterId == 0 || shot.characterId == 10) && shot.attackNumber == 6;
  const bool streaming = hitType == HIT_TYPE_STREAM || hitType == HIT_TYPE_BEAM;
  if (!grab && (!streaming || g_SceneClock % 2 != 0)) DispatchShotHit(shot, shot, hitType);
  FollowUpAtMap(shot, shotIndex);
  // A follow-up may have put a new shot into this record; the bounce is
  // that of whatever the record now holds.
  if (g_ShotHitInfo[shotIndex].hitType == HIT_TYPE_BOUNCE) BounceOffMap(shot, shotIndex);
}

}  // namespace

void ReadMapFile(const char* path) {
  std::FILE* file = OpenGameFile(path, "rb");
  if (file == nullptr) return;
  ReadMapFromStream(file);
  std::fclose(file);
}

void ReadMapFromStream(std::FILE* file) {
  uint8_t header[HEADER_BYTES];
  // A file too short for its header has no counts: it is treated as missing.
  if (std::fread(header, 1, HEADER_BYTES, file) < HEADER_BYTES) return;
  const uint32_t columns = header[0] | static_cast<uint32_t>(header[1]) << 8;
  const uint32_t rows = header[2] | static_cast<uint32_t>(header[3]) << 8;
  g_MapCols = static_cast<int32_t>(columns);
  g_MapRows = static_cast<int32_t>(rows);
  // The body is read once and only as far as the last column the grid
  // holds: a huge header over a short or long body costs at most 20 columns.
  const uint64_t wanted = static_cast<uint64_t>(std::min<uint32_t>(columns, MAP_COLUMNS)) * rows;
  uint8_t chunk[READ_CHUNK_BYTES];
  uint64_t read = 0;
  while (read < wanted) {
    const size_t request = static_cast<size_t>(std::min<uint64_t>(wanted - read, sizeof chunk));
    const size_t got = std::fread(chunk, 1, request, file);
    StoreBodyBytes(chunk, got, read, rows);
    read += got;
    if (got < request) break;
  }
  // Counted over the grid only, so the 16-bit count cannot overflow.
  g_BreakableBlockCount = CountBreakableCells(columns, rows);
}

int32_t FindMapBlockInBox(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t yOffset,
                          int32_t* column, int32_t* row) {
  // In 64 bits: a runaway position must not overflow the box's edges.
  const int64_t left = (static_cast<int64_t>(cx) - w / 2) / MAP_CELL_PX;
  const int64_t right = (static_cast<int64_t>(cx) + w / 2 - 1) / MAP_CELL_PX;
  const int64_t top = (static_cast<int64_t>(cy) - h / 2 + yOffset) / MAP_CELL_PX;
  const int64_t bottom = (static_cast<int64_t>(cy) + h / 2 + yOffset - 1) / MAP_CELL_PX;
  if (right > MAP_COLUMNS || right < 0 || bottom > MAP_ROWS || bottom < 0 || left > right) {
    return 0;
  }
  // Cells off the map count as empty, so only the part of the box on it is
  // scanned, whatever the box's size.
  int32_t found = 0;
  int64_t foundColumn = 0;
  int64_t foundRow = 0;
  for (int64_t c = std::max<int64_t>(left, 0); c <= std::min<int64_t>(right, MAP_COLUMNS - 1);
       ++c) {
    for (int64_t r = std::max<int64_t>(top, 0); r <= std::min<int64_t>(bottom, MAP_ROWS - 1); ++r) {
      const int32_t index = CellIndex(c, r);
      const int32_t value = g_MapCells[index];
      if (value <= 0 || g_BlockBreakTimer[index] != 0) continue;
      if (found == 0 || value < found) {
        found = value;
        foundColumn = c;
        foundRow = r;
      }
    }
  }
  if (found == 0) return 0;
  if (column != nullptr) *column = static_cast<int32_t>(foundColumn);
  if (row != nullptr) *row = static_cast<int32_t>(foundRow);
  return found;
}

int32_t MoveWithMapCollision(float& x, float& y, float previousX, float previousY, int32_t width,
                             int32_t height, int32_t yOffset) {
  const int64_t ix = TruncToInt(x);
  const int64_t iy = TruncToInt(y);
  const int64_t previousRow = TruncToInt(previousY);
  if (!BoxBlocked(ix, iy, width, height, yOffset)) return 0;
  if (x == previousX && y == previousY) return 0;
  int32_t side = 0;
  float newX = x;
  if (BoxBlocked(ix, previousRow, width, height, yOffset)) {
    if (x > previousX && !BoxBlocked(ix - MAP_CELL_PX, previousRow, width, height, yOffset)) {
      newX = static_cast<float>(MAP_CELL_PX * ((ix + width / 2) / MAP_CELL_PX)) - 0.5f * width;
      side = 1;
    } else if (x < previousX &&
               !BoxBlocked(ix + MAP_CELL_PX, previousRow, width, height, yOffset)) {
      newX = static_cast<float>(MAP_CELL_PX * ((ix - width / 2) / MAP_CELL_PX)) + 0.5f * width +
             MAP_CELL_PX;
      side = 2;
    }
  }
  if (BoxBlocked(TruncToInt(newX), iy, width, height, yOffset)) {
    if (y > previousY) {
      y = static_cast<float>(MAP_CELL_PX * ((iy + height / 2 + yOffset) / MAP_CELL_PX) -
                             height / 2 - yOffset);
      side = 3;
    } else if (y < previousY) {
      y = static_cast<float>(MAP_CELL_PX * ((iy - height / 2 + yOffset) / MAP_CELL_PX) +
                             height / 2 + MAP_CELL_PX - yOffset);
      side = 4;
    }
  }
  x = newX;
  return side;
}

void HitTestShotAgainstMap(BattleObject& shot, int32_t shotIndex) {
  if (shotIndex < 0 || shotIndex >= SHOT_CAPACITY) return;
  const ShotHitInfo info = g_ShotHitInfo[shotIndex];
  if (info.hitType == HIT_TYPE_PIERCE_NO_MAP) return;
  const int32_t box = info.hitRadius - 8;
  int32_t column = 0;
  int32_t row = 0;
  const int32_t value = FindMapBlockInBox(TruncToInt(shot.x), TruncToInt(shot.y), box, box,
                                          BLOCK_BOX_Y_OFFSET, &column, &row);
  if (value != MAP_CELL_WALL) {
    StruckBlock block{0, 0, 0, info.damage};
    if (!FindStruckBlock(value, column, row, info.hitType, &block)) return;
    const int32_t hitPoints = ArenaBlockHitPoints(block.kind);
    if (!TakesBlockDamageNow(shot, shotIndex, info.hitType, &block.damage)) return;
    DamageBlock(shot, block, info.hitType, hitPoints);
  }
  TouchMap(shot, shotIndex, value == MAP_CELL_WALL);
}
