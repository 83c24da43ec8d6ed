// The draw list: what each drawn frame gathers, in which order, the game's
// own sort, the block break timers it counts, and room for everything the
// pools can hold.
#include "battle/draw/draw_list.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/battle_fixture.h"
#include "battle/block_hit_points.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/selection_state.h"
#include "core/settings.h"

namespace {

// Each test fills the global pools by hand, builds once or more, and reads g_DrawList. SetUp keeps
// the effects level at 1 and the arena at 1, so a list holds only what the test itself adds.
class DrawListTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    g_GameConfig.effectsLevel = 1;  // no unsorted prefix unless a test asks
    g_ArenaId = 1;                  // no decorations unless a test asks
  }

  // Makes shot record i live (state 1) with its owner, attack number and depth y. It returns the
  // record so a caller can tag it, for example through timer, and later find it in the list.
  BattleObject& Shot(int32_t i, float y, int16_t owner = 1, int32_t attack = 1) {
    BattleObject& shot = g_Shots[i];
    shot.state = 1;
    shot.characterId = owner;
    shot.attackNumber = attack;
    shot.y = y;
    return shot;
  }
  // Marks effect slot i in use with the in-use word 1, the only value the builder counts, as the
  // live-records test shows. It then sets the kind, depth and foreground flag.
  EffectRecord& Effect(int32_t i, int32_t kind, float y, uint8_t foreground = 0) {
    g_EffectInUse[i] = 1;
    EffectRecord& effect = g_Effects[i];
    effect.kind = kind;
    effect.y = y;
    effect.foreground = foreground;
    return effect;
  }
  // Cells are row-major: column 3, row 4 is index 4 * MAP_COLUMNS + 3. The tests show a block
  // entry at y = row * 32 (row 4 gives 128).
  void Block(int32_t column, int32_t row, int32_t value) {
    g_MapCells[row * MAP_COLUMNS + column] = value;
  }

  // Zeroes the foreground effect count before every build, so the count a test reads afterwards
  // holds only that build's foreground effects.
  int32_t Build() {
    g_ForegroundEffectCount = 0;
    return BuildDrawList(g_PlayerCount);
  }
  // Gathers the draw classes of the first n entries, so a whole order can be checked with one
  // vector comparison.
  std::vector<int16_t> Classes(int32_t n) const {
    std::vector<int16_t> classes;
    for (int32_t i = 0; i < n; ++i) classes.push_back(g_DrawList[i].drawClass);
    return classes;
  }
};

// The builder gathers A, B, C. The minimum C is swapped to the front, giving C, B, A. B then stays
// ahead of A because the first of equal depths is kept.
TEST_F(DrawListTest, EqualDepthsKeepTheGamesSelectionSortOrder) {
  // Shots A and B at y 5, C at y 1: C, B, A; and D at 3 comes between.
  Shot(0, 5.0f).timer = 'A';
  Shot(1, 5.0f).timer = 'B';
  Shot(2, 1.0f).timer = 'C';
  g_PlayerCount = 0;
  ASSERT_EQ(Build(), 3);
  EXPECT_EQ(g_DrawList[0].timer, 'C');
  EXPECT_EQ(g_DrawList[1].timer, 'B');
  EXPECT_EQ(g_DrawList[2].timer, 'A');

  // With D the list is A, B, C, D. Pass 0 swaps C to the front (C, B, A, D). Pass 1 swaps D with B
  // (C, D, A, B). A and B end up reversed from the first build, so equal depths do not keep a
  // stable order.
  Shot(3, 3.0f).timer = 'D';
  ASSERT_EQ(Build(), 4);
  const char expected[] = {'C', 'D', 'A', 'B'};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_DrawList[i].timer, expected[i]) << i;
}

TEST_F(DrawListTest, WorldEntriesSortByTheirGroundDepthAndOverlaysComeLast) {
  g_PlayerCount = 2;
  Player(0).y = 300.0f;
  Player(0).z = -200.0f;  // high up, but sorted by where it stands
  Player(1).y = 100.0f;
  Player(1).slot = 1;
  Player(1).characterId = 4;
  g_Familiars[1].y = 350.0f;
  g_ArenaHazards[2].state = 1;
  g_ArenaHazards[2].y = 200.0f;
  Shot(0, 250.0f);
  Shot(1, 50.0f);
  g_ShotHitInfo[1].drawOnTop = 1;
  Effect(0, 19, 120.0f);
  // Kind 5 lands among the overlays after the on-top shot, despite having the lowest y. Kind 19 at
  // 120 sorts into the world part.
  Effect(1, 5, 10.0f);
  g_ItemState[0] = 1;
  g_Items[0].y = 320.0f;
  Block(3, 4, 1);  // y 128

  // Traced by y: player slot 1 (100), effect (120), block (128), hazard (200), shot 0 (250),
  // player slot 0 (300), item (320), familiar (350). After these come the overlays in gathered
  // order: the on-top shot (50), then the kind 5 effect (10).
  const int32_t n = Build();
  const std::vector<int16_t> expected = {
      DRAW_CLASS_PLAYER, DRAW_CLASS_EFFECT, DRAW_CLASS_BLOCK, DRAW_CLASS_HAZARD,
      DRAW_CLASS_SHOT,   DRAW_CLASS_PLAYER, DRAW_CLASS_ITEM,  DRAW_CLASS_FAMILIAR,
      DRAW_CLASS_SHOT,   DRAW_CLASS_EFFECT,
  };
  EXPECT_EQ(Classes(n), expected);
  EXPECT_EQ(g_DrawList[0].slot, 1);
  EXPECT_EQ(g_DrawList[8].y, 50.0f) << "the on-top shot after every world entry";
  EXPECT_EQ(g_DrawList[9].y, 10.0f);
}

// Count 7 = 3 unsorted block copies + the player + 3 sorted blocks. Prefix order is column 1 row 3
// (value 2), column 1 row 5 (value 3), then column 2 row 14 (value 1). attackNumber tells the
// prefix copies (0) from the sorted ones (1).
TEST_F(DrawListTest, TheLavishSettingLaysEveryBlockDownTwice) {
  g_PlayerCount = 1;
  Player(0).y = 0.0f;
  Block(2, 14, 1);
  Block(1, 3, 2);
  Block(1, 5, 3);
  g_GameConfig.effectsLevel = 0;
  ASSERT_EQ(Build(), 7);
  // The prefix: column by column, rows top to bottom, never sorted.
  EXPECT_EQ(g_DrawList[0].characterId, 2);
  EXPECT_EQ(g_DrawList[1].characterId, 3);
  EXPECT_EQ(g_DrawList[2].characterId, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g_DrawList[i].attackNumber, 0);
  EXPECT_EQ(g_DrawList[3].drawClass, DRAW_CLASS_PLAYER);
  for (int i = 4; i < 7; ++i) EXPECT_EQ(g_DrawList[i].attackNumber, 1);
  EXPECT_EQ(g_DrawList[6].y, 14.0f * 32.0f);

  g_GameConfig.effectsLevel = 2;
  // Level 2 drops the prefix: the player and the 3 sorted blocks.
  EXPECT_EQ(Build(), 4);
}

// Hit points depend on arena, obstacle strength and cell value. The cell's damage word (77)
// becomes hp. Column 5 and row 2 give x 160 and y 64, 32 px per cell.
TEST_F(DrawListTest, BlockEntriesCarryTheirCellsStateAndHitPoints) {
  struct Case {
    int32_t arena;
    int32_t strength;
    int32_t value;
    float hitPoints;
  };
  const Case cases[] = {
      {0, 1, 1, 280.0f}, {0, 0, 2, 222.0f}, {0, 2, 2, 888.0f}, {2, 1, 1, 280.0f},
      {4, 1, 2, 320.0f}, {4, 1, 3, 0.0f},   {7, 1, 3, 0.0f},   {3, 9, 2, 380.0f},
  };
  g_PlayerCount = 0;
  for (const Case& c : cases) {
    // Resets between cases so earlier cells and damage don't linger. The player count and effects
    // level are set again afterwards.
    ResetBattle();
    g_PlayerCount = 0;
    g_GameConfig.effectsLevel = 1;
    g_ArenaId = c.arena;
    g_GameConfig.obstacleStrength = c.strength;
    Block(5, 2, c.value);
    g_BlockDamage[2 * MAP_COLUMNS + 5] = 77;
    Build();
    const BattleObject* entry = nullptr;
    for (int32_t i = 0; i < g_DrawListCount; ++i) {
      if (g_DrawList[i].characterId == c.value) entry = &g_DrawList[i];
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gauge, c.hitPoints) << "arena " << c.arena << " value " << c.value;
    EXPECT_EQ(entry->hp, 77);
    EXPECT_EQ(entry->x, 160.0f);
    EXPECT_EQ(entry->y, 64.0f);
  }
}

// The first argument is the cell value and the second the arena: value 1 on arena 0 gives 280,
// matching the table cases above. Negative, removed (0), one-past-the-end and huge indices all
// give 0.
TEST(BlockHitPointsTest, IndicesOutsideTheTableHaveNone) {
  g_GameConfig.obstacleStrength = 1;
  EXPECT_EQ(BlockHitPoints(1, 0), 280);
  EXPECT_EQ(BlockHitPoints(2, 7), 0);
  EXPECT_EQ(BlockHitPoints(0, 0), 0) << "a cell removed in this frame";
  EXPECT_EQ(BlockHitPoints(3, 7), 0) << "one past the table";
  EXPECT_EQ(BlockHitPoints(-3, 1), 0);
  EXPECT_EQ(BlockHitPoints(1, 2000000000), 0);
}

TEST_F(DrawListTest, BreakTimersCountDownOncePerDrawnFrameAndClearTheCell) {
  g_PlayerCount = 0;
  g_GameConfig.effectsLevel = 0;
  const int32_t cell = 6 * MAP_COLUMNS + 7;
  Block(7, 6, 1);
  g_BlockBreakTimer[cell] = 3;
  // Each build lowers a live timer by one: 3 becomes 2, then 1, while the cell stays 1.
  Build();
  EXPECT_EQ(g_BlockBreakTimer[cell], 2);
  Build();
  EXPECT_EQ(g_BlockBreakTimer[cell], 1);
  EXPECT_EQ(g_MapCells[cell], 1);

  // Two entries remain. The prefix copy is taken while the timer still reads 1; the count then
  // reaches 0 and clears the cell, so the sorted copy carries value 0.
  ASSERT_EQ(Build(), 2);
  EXPECT_EQ(g_BlockBreakTimer[cell], 0);
  EXPECT_EQ(g_MapCells[cell], 0) << "the block is gone from the map";
  EXPECT_EQ(g_DrawList[0].timer2, 1) << "the prefix copy, taken before the count";
  EXPECT_EQ(g_DrawList[1].characterId, 0) << "the sorted copy draws nothing";

  EXPECT_EQ(Build(), 0);
  // Cells outside 1..3 (wide-block parts) are neither counted nor drawn.
  Block(8, 6, 31);
  g_BlockBreakTimer[cell + 1] = 10;
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(g_BlockBreakTimer[cell + 1], 10);
}

// Six entries are expected: two players, character 4's familiar, the state-2 hazard, shot 5 and
// the kind 22 effect. The two foreground effects go to g_ForegroundEffects in slot order. Effect
// slot 3 is skipped because its in-use word is 2.
TEST_F(DrawListTest, ShotsEffectsAndDrawClassesWrittenIntoTheLiveRecords) {
  g_PlayerCount = 2;
  Player(0).characterId = 4;
  Player(1).characterId = 0;
  g_Familiars[0].drawClass = 9999;
  g_Familiars[1].drawClass = 9999;
  g_ArenaHazards[0].state = 2;
  Shot(4, 10.0f, 2, 5);       // never drawn, left untouched
  Shot(5, 10.0f, 2, 4);       // drawn
  g_Shots[6].drawClass = 77;  // free records get the class too
  g_Shots[4].drawClass = 77;
  Effect(0, 22, 1.0f);
  Effect(1, 3, 1.0f, 1).life = 44;
  Effect(2, 4, 1.0f, 1).life = 55;
  g_EffectInUse[3] = 2;  // only in-use words of 1 count
  g_Effects[3].kind = 19;

  const int32_t n = Build();
  EXPECT_EQ(n, 6);
  EXPECT_EQ(Player(0).drawClass, DRAW_CLASS_PLAYER);
  EXPECT_EQ(g_Familiars[0].drawClass, DRAW_CLASS_FAMILIAR);
  EXPECT_EQ(g_Familiars[1].drawClass, 9999) << "only a character-4 player's familiar";
  EXPECT_EQ(g_ArenaHazards[0].drawClass, DRAW_CLASS_HAZARD);
  EXPECT_EQ(g_Shots[4].drawClass, 77);
  EXPECT_EQ(g_Shots[5].drawClass, DRAW_CLASS_SHOT);
  EXPECT_EQ(g_Shots[6].drawClass, DRAW_CLASS_SHOT);
  ASSERT_EQ(g_ForegroundEffectCount, 2);
  EXPECT_EQ(g_ForegroundEffects[0].life, 44);
  EXPECT_EQ(g_ForegroundEffects[1].life, 55);
  int effects = 0;
  for (int32_t i = 0; i < n; ++i) effects += g_DrawList[i].drawClass == DRAW_CLASS_EFFECT;
  EXPECT_EQ(effects, 1);
}

// characterId is int16, so kind 70012 is kept as static_cast<int16_t>(70012), i.e. 70012 - 65536 =
// 4476. The effect's slot is copied twice: as gauge (a float) and as slot.
TEST_F(DrawListTest, AnEffectEntryCarriesTheEffectsDrawingFields) {
  g_PlayerCount = 0;
  EffectRecord& e = Effect(9, 70000 + 12, 33.0f);
  e.x = 11.0f;
  e.z = 2.0f;
  e.life = 17;
  e.slot = 3;
  e.angle = 200;
  ASSERT_EQ(Build(), 1);
  const BattleObject& entry = g_DrawList[0];
  EXPECT_EQ(entry.characterId, static_cast<int16_t>(70012));
  EXPECT_EQ(entry.x, 11.0f);
  EXPECT_EQ(entry.y, 33.0f);
  EXPECT_EQ(entry.z, 2.0f);
  EXPECT_EQ(entry.timer, 17);
  EXPECT_EQ(entry.gauge, 3.0f);
  EXPECT_EQ(entry.slot, 3);
  EXPECT_EQ(entry.heading, 200);
}

// Arena 0 yields kinds 51 and 52 followed by twelve kind 53 entries, 14 in all. At effects level 0
// another 51 and 52 lead the list, giving 16. Arenas 2 and 3 add one 55, arena 4 one 54, and
// arenas 1, 5, 6 and 7 none.
TEST_F(DrawListTest, DecorationsByArena) {
  struct Case {
    int32_t arena;
    int32_t effectsLevel;
    std::vector<int16_t> kinds;  // in list order
  };
  const Case cases[] = {
      {0, 1, {51, 52, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53}},
      {0, 0, {51, 52, 51, 52, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53, 53}},
      {2, 1, {55}},
      {3, 0, {55}},
      {4, 1, {54}},
      {1, 1, {}},
      {5, 0, {}},
      {6, 1, {}},
      {7, 1, {}},
  };
  for (const Case& c : cases) {
    g_ArenaId = c.arena;
    g_GameConfig.effectsLevel = c.effectsLevel;
    g_PlayerCount = 0;
    const int32_t n = Build();
    std::vector<int16_t> kinds;
    for (int32_t i = 0; i < n; ++i) kinds.push_back(g_DrawList[i].characterId);
    EXPECT_EQ(kinds, c.kinds) << "arena " << c.arena;
  }
  // The crowns stand above the twelve trunks.
  g_ArenaId = 0;
  g_GameConfig.effectsLevel = 1;
  Build();
  EXPECT_EQ(g_DrawList[2].x, -48.0f);
  EXPECT_EQ(g_DrawList[2].y, -30.0f);
  EXPECT_EQ(g_DrawList[13].x, 560.0f);
  EXPECT_EQ(g_DrawList[13].y, 370.0f);
}

// Everything every pool can hold, on arena 0 in the lavish setting, once
// with all shots and effects in the world part and once all on top.
TEST_F(DrawListTest, EveryPoolFullFitsWithNothingDropped) {
  // Each shot's timer is its index, so a set of timers shows that every shot appears exactly once.
  // Depth i % 17 makes many equal depths for the sort.
  for (bool onTop : {false, true}) {
    SCOPED_TRACE(onTop ? "on top" : "in the world");
    ResetBattle();
    g_ArenaId = 0;
    g_GameConfig.effectsLevel = 0;
    g_PlayerCount = 4;
    for (int32_t s = 0; s < 4; ++s) Player(s).characterId = 4;
    // Values cycle 1, 2, 3 so every cell is a drawable block; values outside 1..3 are skipped.
    for (int32_t i = 0; i < MAP_BLOCK_ENTRIES; ++i) g_MapCells[i] = 1 + i % 3;
    for (BattleObject& hazard : g_ArenaHazards) hazard.state = 1;
    for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
      Shot(i, static_cast<float>(i % 17), 3, 1).timer = i;
      g_ShotHitInfo[i].drawOnTop = onTop ? 1 : 0;
    }
    for (int32_t i = 0; i < EFFECT_CAPACITY; ++i) Effect(i, onTop ? 1 : 19, 1.0f);
    for (int16_t& state : g_ItemState) state = 1;

    ASSERT_EQ(Build(), DRAW_LIST_CAPACITY);
    std::set<int32_t> shots;
    for (int32_t i = 0; i < DRAW_LIST_CAPACITY; ++i) {
      if (g_DrawList[i].drawClass == DRAW_CLASS_SHOT) shots.insert(g_DrawList[i].timer);
    }
    EXPECT_EQ(shots.size(), static_cast<size_t>(SHOT_CAPACITY));
    if (onTop) {
      // The overlay part, in the order gathered: shots, effects, crowns.
      const int32_t overlay = DRAW_LIST_CAPACITY - DRAW_OVERLAY_CAPACITY;
      EXPECT_EQ(g_DrawList[overlay].timer, 0);
      EXPECT_EQ(g_DrawList[overlay + SHOT_CAPACITY].drawClass, DRAW_CLASS_EFFECT);
      EXPECT_EQ(g_DrawList[DRAW_LIST_CAPACITY - 1].characterId, DECORATION_TREE_CROWN);
    }
  }
}

}  // namespace
