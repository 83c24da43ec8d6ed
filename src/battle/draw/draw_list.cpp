#include "battle/draw/draw_list.h"

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/block_hit_points.h"
#include "battle/items.h"
#include "core/selection_state.h"
#include "core/settings.h"

BattleObject g_DrawList[DRAW_LIST_CAPACITY];
int32_t g_DrawListCount;
EffectRecord g_ForegroundEffects[EFFECT_CAPACITY];
int16_t g_ForegroundEffectCount;

namespace {

constexpr int16_t HIDDEN_SHOT_CHARACTER = 2;
constexpr int32_t HIDDEN_SHOT_ATTACK = 5;
constexpr int32_t SORTED_BLOCK = 1;
constexpr int32_t UNSORTED_BLOCK = 0;
constexpr int32_t TREE_CROWNS = 12;

// Effect kinds that stand among the fighters, sorted by depth.
bool IsWorldEffect(int32_t kind) {
  return kind == 19 || kind == 20 || kind == 22;
}

// Work space of one build; nothing in it outlives the call, so the game
// state does not include it.
struct Gathering {
  int32_t worldCount;
  // Entries for the overlay part, appended after the sorted world.
  BattleObject overlay[DRAW_OVERLAY_CAPACITY];
  int32_t overlayCount;
  // The map cells that held a block when the break timers were counted, in
  // scan order: a block taken off the map in this frame still gets its entry.
  int16_t blockCells[MAP_COLUMNS * MAP_ROWS];
  int32_t blockCount;
  // The sort orders the depths with the entries' places, then moves the
  // records once.
  float keys[DRAW_LIST_CAPACITY];
  int16_t order[DRAW_LIST_CAPACITY];
  BattleObject sorted[DRAW_LIST_CAPACITY];
};
Gathering g_gathering;

// The appends check room although the capacities are the proven maxima: a
// guard, never a limit in play.
void AddWorld(const BattleObject& entry) {
  if (g_gathering.worldCount < DRAW_LIST_CAPACITY) g_DrawList[g_gathering.worldCount++] = entry;
}

void AddOverlay(const BattleObject& entry) {
  if (g_gathering.overlayCount < DRAW_OVERLAY_CAPACITY)
    g_gathering.overlay[g_gathering.overlayCount++] = entry;
}

BattleObject BlockEntry(int32_t column, int32_t row, int32_t sortedFlag) {
  const int32_t cell = row * MAP_COLUMNS + column;
  const int32_t value = g_MapCells[cell];
  BattleObject entry{};
  entry.drawClass = DRAW_CLASS_BLOCK;
  entry.characterId = static_cast<int16_t>(value);
  entry.x = static_cast<float>(MAP_CELL_PX * column);
  entry.y = static_cast<float>(MAP_CELL_PX * row);
  entry.timer2 = g_BlockBreakTimer[cell];
  entry.gauge = static_cast<float>(ArenaBlockHitPoints(value));
  entry.hp = g_BlockDamage[cell];
  entry.attackNumber = sortedFlag;
  return entry;
}

BattleObject DecorationEntry(int16_t kind, float x, float y, int32_t sortedFlag) {
  BattleObject entry{};
  entry.drawClass = DRAW_CLASS_BLOCK;
  entry.characterId = kind;
  entry.x = x;
  entry.y = y;
  entry.gauge = 1.0f;
  entry.attackNumber = sortedFlag;
  return entry;
}

BattleObject EffectEntry(const EffectRecord& effect) {
  BattleObject entry{};
  entry.drawClass = DRAW_CLASS_EFFECT;
  entry.characterId = static_cast<int16_t>(effect.kind);
  entry.x = effect.x;
  entry.y = effect.y;
  entry.z = effect.z;
  entry.timer = effect.life;
  entry.gauge = static_cast<float>(effect.slot);
  entry.heading = effect.angle;
  entry.slot = static_cast<int16_t>(effect.slot);
  return entry;
}

BattleObject ItemEntry(const ItemRecord& item) {
  BattleObject entry{};
  entry.drawClass = DRAW_CLASS_ITEM;
  entry.characterId = static_cast<int16_t>(item.kind);
  entry.x = item.x;
  entry.y = item.y;
  entry.z = item.z;
  entry.timer = item.age;
  return entry;
}

void AddUnsortedPrefix() {
  for (int32_t column = 0; column < MAP_COLUMNS; ++column) {
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
      if (IsBreakableCell(g_MapCells[row * MAP_COLUMNS + column])) {
        AddWorld(BlockEntry(column, row, UNSORTED_BLOCK));
      }
    }
  }
  if (g_ArenaId == 0) {
    AddWorld(DecorationEntry(DECORATION_TOP_WALL, 160.0f, 96.0f, UNSORTED_BLOCK));
    AddWorld(DecorationEntry(DECORATION_BOTTOM_WALL, 160.0f, 480.0f, UNSORTED_BLOCK));
  }
}

bool IsHiddenShot(const BattleObject& shot) {
  return shot.attackNumber == HIDDEN_SHOT_ATTACK && shot.characterId == HIDDEN_SHOT_CHARACTER;
}

// What a drawn frame leaves in the game's live records, because the game
// counts on it: the draw class of every player, familiar, hazard and shot the
// list visits (shots free or live; on a familiar it replaces the shooter mark
// the attack spawner reads, until the familiar code sets the mark again), and
// the block break timers, which advance only here, one step per drawn frame,
// taking a block off the map when its timer runs out. Runs after the unsorted
// prefix, which shows the blocks as they stood before the count-down.
void WriteLiveRecords(int32_t playerCount) {
  for (int32_t s = 0; s < playerCount && s < PLAYER_SLOTS; ++s) {
    g_Players[s].drawClass = DRAW_CLASS_PLAYER;
    if (g_Players[s].characterId == 4) g_Familiars[s].drawClass = DRAW_CLASS_FAMILIAR;
  }
  for (BattleObject& hazard : g_ArenaHazards) {
    if (hazard.state != 0) hazard.drawClass = DRAW_CLASS_HAZARD;
  }
  for (BattleObject& shot : g_Shots) {
    if (!IsHiddenShot(shot)) shot.drawClass = DRAW_CLASS_SHOT;
  }
  g_gathering.blockCount = 0;
  for (int32_t column = 0; column < MAP_COLUMNS; ++column) {
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
      const int32_t cell = row * MAP_COLUMNS + column;
      if (!IsBreakableCell(g_MapCells[cell])) continue;
      if (g_BlockBreakTimer[cell] > 0 && --g_BlockBreakTimer[cell] == 0) g_MapCells[cell] = 0;
      g_gathering.blockCells[g_gathering.blockCount++] = static_cast<int16_t>(cell);
    }
  }
}

void AddPlayers(int32_t playerCount) {
  for (int32_t s = 0; s < playerCount && s < PLAYER_SLOTS; ++s) {
    AddWorld(g_Players[s]);
    if (g_Players[s].characterId == 4) AddWorld(g_Familiars[s]);
  }
}

void AddHazards() {
  for (const BattleObject& hazard : g_ArenaHazards) {
    if (hazard.state != 0) AddWorld(hazard);
  }
}

void AddShots() {
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    const BattleObject& shot = g_Shots[i];
    if (IsHiddenShot(shot) || shot.state == 0) continue;
    if (g_ShotHitInfo[i].drawOnTop == 1) {
      AddOverlay(shot);
    } else {
      AddWorld(shot);
    }
  }
}

void AddEffects() {
  for (int32_t i = 0; i < EFFECT_CAPACITY; ++i) {
    if (g_EffectInUse[i] != 1) continue;
    const EffectRecord& effect = g_Effects[i];
    if (effect.foreground != 0) {
      if (g_ForegroundEffectCount >= 0 && g_ForegroundEffectCount < EFFECT_CAPACITY) {
        g_ForegroundEffects[g_ForegroundEffectCount++] = effect;
      }
    } else if (IsWorldEffect(effect.kind)) {
      AddWorld(EffectEntry(effect));
    } else {
      AddOverlay(EffectEntry(effect));
    }
  }
}

void AddBlocks() {
  for (int32_t i = 0; i < g_gathering.blockCount; ++i) {
    const int32_t cell = g_gathering.blockCells[i];
    AddWorld(BlockEntry(cell % MAP_COLUMNS, cell / MAP_COLUMNS, SORTED_BLOCK));
  }
}

void AddDecorations() {
  switch (g_ArenaId) {
    case 0:
      AddWorld(DecorationEntry(DECORATION_TOP_WALL, 160.0f, 96.0f, SORTED_BLOCK));
      AddWorld(DecorationEntry(DECORATION_BOTTOM_WALL, 160.0f, 480.0f, SORTED_BLOCK));
      for (int32_t i = 0; i < TREE_CROWNS; ++i) {
        const float x = i < 6 ? -48.0f : 560.0f;
        const float y = static_cast<float>(80 * (i % 6) - 30);
        AddOverlay(DecorationEntry(DECORATION_TREE_CROWN, x, y, UNSORTED_BLOCK));
      }
      break;
    case 2:
    case 3:
      AddWorld(DecorationEntry(DECORATION_TOP_EDGE, 0.0f, 480.0f, SORTED_BLOCK));
      break;
    case 4:
      AddOverlay(DecorationEntry(DECORATION_LIGHT_SHAFTS, 160.0f, 0.0f, SORTED_BLOCK));
      break;
    default:
      break;
  }
}

void AddItems() {
  for (int32_t i = 0; i < ITEM_CAPACITY; ++i) {
    if (g_ItemState[i] >= 1) AddWorld(ItemEntry(g_Items[i]));
  }
}

// The game's selection sort on y, exchanges and all: for equal depths the
// order it leaves is the game's own, which a stable sort would not give.
void SortWorld(int32_t first) {
  const int32_t count = g_gathering.worldCount - first;
  for (int32_t i = 0; i < count; ++i) {
    g_gathering.keys[i] = g_DrawList[first + i].y;
    g_gathering.order[i] = static_cast<int16_t>(first + i);
  }
  for (int32_t p = 0; p + 1 < count; ++p) {
    int32_t smallest = p;
    for (int32_t q = p + 1; q < count; ++q) {
      if (g_gathering.keys[q] < g_gathering.keys[smallest]) smallest = q;
    }
    const float key = g_gathering.keys[p];
    g_gathering.keys[p] = g_gathering.keys[smallest];
    g_gathering.keys[smallest] = key;
    const int16_t order = g_gathering.order[p];
    g_gathering.order[p] = g_gathering.order[smallest];
    g_gathering.order[smallest] = order;
  }
  for (int32_t i = 0; i < count; ++i) g_gathering.sorted[i] = g_DrawList[g_gathering.order[i]];
  for (int32_t i = 0; i < count; ++i) g_DrawList[first + i] = g_gathering.sorted[i];
}

void AppendOverlay() {
  for (int32_t i = 0; i < g_gathering.overlayCount; ++i) AddWorld(g_gathering.overlay[i]);
}

}  // namespace

int32_t BuildDrawList(int32_t playerCount) {
  g_gathering.worldCount = 0;
  g_gathering.overlayCount = 0;
  if (g_GameConfig.effectsLevel == 0) AddUnsortedPrefix();
  const int32_t sortedFrom = g_gathering.worldCount;
  WriteLiveRecords(playerCount);
  AddPlayers(playerCount);
  AddHazards();
  AddShots();
  AddEffects();
  AddBlocks();
  AddDecorations();
  AddItems();
  SortWorld(sortedFrom);
  AppendOverlay();
  g_DrawListCount = g_gathering.worldCount;
  return g_DrawListCount;
}
