// Items: the kind ladder, the spawner, the flight inside the arena, homing,
// the pickup and what it gives, the spell item and the pull of every item.
#include "battle/items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/arena_map.h"
#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/selection_state.h"
#include "platform/kit.h"

namespace {

// Three-player fight with the players pushed to the corners, so items placed near the middle are
// neither drawn nor collected unless a test moves a player there.
class ItemsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartFight(3);
    // Players far from the middle of the arena, where the items are tested.
    Player(0).x = 40.0f;
    Player(0).y = 40.0f;
    Player(1).x = 600.0f;
    Player(1).y = 40.0f;
    Player(2).x = 40.0f;
    Player(2).y = 440.0f;
    // A fixed seed makes the spawner's random angles, speeds, ages and kinds repeat from run to
    // run.
    SeedRandom(7);
  }

  // A landed, still item of the kind in record i.
  ItemRecord& Item(int32_t i, float x, float y, int32_t kind = 0, int16_t state = ITEM_LOOSE) {
    g_Items[i] = ItemRecord{};
    g_Items[i].x = x;
    g_Items[i].y = y;
    g_Items[i].kind = kind;
    g_ItemState[i] = state;
    return g_Items[i];
  }

  // UpdateItem takes the record and its index, since a pickup can free that record and reuse it.
  void Update(int32_t i) { UpdateItem(g_Items[i], i); }

  int32_t LiveItems() {
    int32_t n = 0;
    for (int16_t state : g_ItemState) n += state != ITEM_FREE;
    return n;
  }
};

// Each case is a roll g and item points c with the expected base kind. Thresholds shift with g:
// for g below 24, c 98 gives 0 and c 99 gives 1; for g 24..47 the step is at 129.
TEST_F(ItemsTest, TheLadderGivesTheBaseKindByRollAndItemPoints) {
  struct Case {
    int32_t g, c, kind;
  };
  const Case cases[] = {
      {0, 0, 0},       {23, 98, 0},   {23, 99, 1},   {0, 320, 1},    {0, 321, 2},   {23, 480, 2},
      {0, 481, 3},     {24, 128, 0},  {47, 129, 1},  {24, 224, 1},   {24, 225, 2},  {47, 481, 3},
      {48, 0, 1},      {48, 144, 1},  {63, 145, 2},  {63, 444, 2},   {48, 445, 3},  {64, 320, 1},
      {97, 321, 2},    {64, 444, 2},  {64, 445, 3},  {97, 600, 3},   {64, 601, 4},  {98, 320, 2},
      {159, 321, 3},   {98, 444, 3},  {98, 445, 4},  {160, 480, 2},  {255, 481, 4}, {256, 480, 3},
      {287, 481, 4},   {288, 600, 3}, {359, 601, 5}, {360, 9999, 4}, {479, 700, 4}, {480, 700, 5},
      {5000, 9999, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemBaseKind(c.g, c.c), c.kind) << "g " << c.g << ", c " << c.c;
  }
}

TEST_F(ItemsTest, TheKindsDroppedFollowTheItemPointsOfTheSlot) {
  struct Case {
    int32_t slot;
    int32_t points;
    std::set<int32_t> kinds;  // every kind that may come, all of which do
  };
  // No points: base kinds 0 and 1 only, and a base kind 1 heals once in 34.
  // The hazards' slot has no points whatever its statistics entry holds.
  const Case cases[] = {
      {0, 0, {0, 1, ITEM_KIND_HEAL_SMALL}},
      {HAZARD_ATTACK_SLOT, 5000, {0, 1, ITEM_KIND_HEAL_SMALL}},
      {1, 1000, {3, 4, 5, ITEM_KIND_HEAL_SMALL, ITEM_KIND_HEAL_LARGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    g_ItemsCollected[c.slot] = c.points;
    std::set<int32_t> seen;
    int32_t kindZero = 0;
    // Forty full pools give 7680 or more kinds, enough for every possible kind to appear and for
    // the share check below.
    constexpr int32_t kRounds = 40;
    for (int32_t round = 0; round < kRounds; ++round) {
      // All records freed so each round fills the pool from record 0 and every record holds a
      // fresh drop.
      for (int16_t& state : g_ItemState) state = ITEM_FREE;
      // Asking for the whole capacity must place all of it, returning 0 left over.
      ASSERT_EQ(SpawnItems(300, 200, ITEM_CAPACITY, 1, c.slot), 0);
      for (const ItemRecord& item : g_Items) {
        seen.insert(item.kind);
        kindZero += item.kind == 0;
      }
    }
    EXPECT_EQ(seen, c.kinds);
    if (c.points == 0 || c.slot == HAZARD_ATTACK_SLOT) {
      // g from 0 to 64: below 48 gives kind 0.
      const double share = static_cast<double>(kindZero) / (kRounds * ITEM_CAPACITY);
      // 48 of the 65 rolls give kind 0, about 0.738, within 0.03.
      EXPECT_NEAR(share, 48.0 / 65.0, 0.03);
    }
    // Points reset so later cases and tests start from none.
    g_ItemsCollected[c.slot] = 0;
  }
}

TEST_F(ItemsTest, ADropIsLaunchedFromItsCellOrPixelIntoSuccessiveQuarterTurns) {
  // A cell request centres the drop in a 32 px cell: cell (3, 4) gives x 3*32+16 = 112, y 4*32+16
  // = 144.
  EXPECT_EQ(SpawnItems(3, 4, 4, ITEM_REQUEST_AT_CELL, 0), 0);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ItemRecord& item = g_Items[i];
    EXPECT_EQ(g_ItemState[i], ITEM_LOOSE);
    EXPECT_EQ(item.x, 112.0f);
    EXPECT_EQ(item.y, 144.0f);
    EXPECT_EQ(item.z, -0.1f);
    // n = 4, 3, 2, 1: quarter-turns 0, 3, 2, 1.
    const int32_t quarter = (4 - i) % 4;
    EXPECT_GE(item.angle, 64 * quarter);
    EXPECT_LE(item.angle, 64 * quarter + 63);
    const float speed = std::hypot(item.vx, item.vy);
    // Horizontal speed within 0.99..2.45 and upward speed within 1.39..3, whatever the random
    // heading.
    EXPECT_GE(speed, 0.99f);
    EXPECT_LE(speed, 2.45f);
    EXPECT_GE(item.vz, -3.0f);
    EXPECT_LE(item.vz, -1.39f);
    EXPECT_GE(item.age, 0);
    EXPECT_LE(item.age, 16);
  }
  // A pixel request keeps the coordinates as given and takes the next free record, 4.
  SpawnItems(250, 130, 1, 1, 0);
  EXPECT_EQ(g_Items[4].x, 250.0f);
  EXPECT_EQ(g_Items[4].y, 130.0f);
}

TEST_F(ItemsTest, ASpellItemRisesStraightUpAndRaisesOnlyAPlayersLevel) {
  // Cell (5, 6) becomes pixel 176, 208; both requests for slot 1 raise its level, giving 2.
  SpawnItems(5, 6, 1, ITEM_REQUEST_SPELL_AT_CELL, 1);
  SpawnItems(300, 301, 1, ITEM_REQUEST_SPELL_AT_PIXEL, 1);
  // The hazards' slot has no level to raise; a write there would land in
  // some other record.
  SpawnItems(300, 301, 1, ITEM_REQUEST_SPELL_AT_PIXEL, HAZARD_ATTACK_SLOT);
  const float xs[] = {176.0f, 300.0f, 300.0f};
  const float ys[] = {208.0f, 301.0f, 301.0f};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_Items[i].kind, ITEM_KIND_SPELL);
    EXPECT_EQ(g_Items[i].x, xs[i]);
    EXPECT_EQ(g_Items[i].y, ys[i]);
    EXPECT_EQ(g_Items[i].vx, 0.0f);
    EXPECT_EQ(g_Items[i].vy, 0.0f);
    EXPECT_EQ(g_Items[i].vz, -3.0f);
  }
  // Slots 0, 2 and 3 stay at 0, so the hazards' request changed no level.
  EXPECT_EQ(g_SpecialItemLevel[0], 0);
  EXPECT_EQ(g_SpecialItemLevel[1], 2);
  EXPECT_EQ(g_SpecialItemLevel[2], 0);
  EXPECT_EQ(g_SpecialItemLevel[3], 0);
}

TEST_F(ItemsTest, AFullPoolPlacesWhatFitsInTheFreeRecordsAndReturnsTheRest) {
  for (int16_t& state : g_ItemState) state = ITEM_HOMING;
  g_ItemState[9] = ITEM_FREE;
  g_ItemState[100] = ITEM_FREE;
  g_Items[100].kind = 55;

  // Only records 9 and 100 are free: two of five are placed and 3 come back.
  EXPECT_EQ(SpawnItems(300, 200, 5, 1, 0), 3);
  EXPECT_EQ(g_ItemState[9], ITEM_LOOSE);
  EXPECT_EQ(g_ItemState[100], ITEM_LOOSE);
  // Kind 55 being replaced shows the free record was rewritten, not kept.
  EXPECT_NE(g_Items[100].kind, 55);
  // With the pool now full, both requested items come back.
  EXPECT_EQ(SpawnItems(300, 200, 2, 1, 0), 2);
}

TEST_F(ItemsTest, AnItemFallsLandsAndSlidesToAStop) {
  struct Case {
    int32_t kind;
    float gravity;
  };
  for (const Case c : {Case{0, 0.15f}, Case{ITEM_KIND_SPELL, 0.05f}}) {
    SCOPED_TRACE(c.kind);
    ItemRecord& item = Item(0, 300.0f, 200.0f, c.kind);
    item.z = -2.0f;
    item.vz = -1.0f;
    item.vx = 2.0f;
    Update(0);
    // Gravity is added to vz before z moves: z = -2 + (-1 + 0.15) = -2.85 for kind 0.
    EXPECT_FLOAT_EQ(item.vz, -1.0f + c.gravity);
    EXPECT_FLOAT_EQ(item.z, -3.0f + c.gravity);
    EXPECT_EQ(item.vx, 2.0f);  // no friction in the air
    item.z = 0.5f;
    Update(0);
    // A step below the ground clamps z to 0 and stops vertical motion; friction then multiplies vx
    // by 0.95, 2 to 1.9.
    EXPECT_EQ(item.z, 0.0f);
    EXPECT_EQ(item.vz, 0.0f);
    EXPECT_FLOAT_EQ(item.vx, 1.9f);
    // x moved 2 in the air and 1.9 on landing: 300 + 3.9.
    EXPECT_FLOAT_EQ(item.x, 304.0f - 0.1f);
  }
}

// The box is x 12..628, y 24..460; an item that would cross an edge is put on it and that velocity
// is negated.
TEST_F(ItemsTest, ItemsBounceInsideTheArenaBoxAndNeverLeaveIt) {
  struct Case {
    float x, y, vx, vy;
    float x2, y2, vx2, vy2;
  };
  const Case cases[] = {
      {14.0f, 200.0f, -5.0f, 0.0f, 12.0f, 200.0f, 5.0f, 0.0f},
      {626.0f, 200.0f, 5.0f, 0.0f, 628.0f, 200.0f, -5.0f, 0.0f},
      {300.0f, 26.0f, 0.0f, -5.0f, 300.0f, 24.0f, 0.0f, 5.0f},
      {300.0f, 458.0f, 0.0f, 5.0f, 300.0f, 460.0f, 0.0f, -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ItemRecord& item = Item(0, c.x, c.y);
    // Dividing by 0.95 undoes the friction applied before the move, so the item moves exactly vx:
    // 14 - 5 = 9 lands on the edge at 12.
    item.vx = c.vx / 0.95f;
    item.vy = c.vy / 0.95f;
    Update(0);
    EXPECT_FLOAT_EQ(item.x, c.x2);
    EXPECT_FLOAT_EQ(item.y, c.y2);
    EXPECT_FLOAT_EQ(item.vx, c.vx2);
    EXPECT_FLOAT_EQ(item.vy, c.vy2);
  }
  // Fast items thrown every way stay in the box on every update.
  for (int32_t i = 0; i < 64; ++i) {
    ItemRecord& item = Item(i, 320.0f, 240.0f);
    // CosAt and SinAt are read as scaled by 256, so every item flies at 40 px a frame, and steps
    // of 4 cover all 256 headings.
    item.vx = 40.0f * CosAt(4 * i) / 256.0f;
    item.vy = 40.0f * SinAt(4 * i) / 256.0f;
  }
  for (int32_t frame = 0; frame < 60; ++frame) {
    for (int32_t i = 0; i < 64; ++i) {
      if (g_ItemState[i] == ITEM_FREE) continue;  // picked up in a corner
      Update(i);
      const ItemRecord& item = g_Items[i];
      ASSERT_TRUE(item.x >= 12.0f && item.x <= 628.0f && item.y >= 24.0f && item.y <= 460.0f)
          << "item " << i << " at " << item.x << ", " << item.y;
    }
  }
}

TEST_F(ItemsTest, ALooseItemBouncesOffABlockAndAHomingOneFliesThrough) {
  // Cell value 5 counts as a block for a loose item.
  g_MapCells[6 * MAP_COLUMNS + 10] = 5;  // the cell at x 320..351, y 192..223
  ItemRecord& loose = Item(0, 312.0f, 208.0f);
  loose.vx = 8.0f / 0.95f;
  Update(0);
  // Moving 8 px would enter the block at x 320; the item stops at 316 with vx reversed.
  EXPECT_EQ(loose.x, 316.0f);
  EXPECT_FLOAT_EQ(loose.vx, -8.0f);

  Player(1).x = 420.0f;
  Player(1).y = 208.0f;
  ItemRecord& homing = Item(1, 300.0f, 208.0f, 0, ITEM_HOMING);
  homing.targetSlot = 1;
  // Four homing updates at 10 px a frame carry it from 300 to 340, inside the block, so homing
  // ignores blocks.
  for (int32_t n = 0; n < 4; ++n) Update(1);
  // Straight into the block, as the heading from the angle math allows.
  EXPECT_NEAR(homing.x, 340.0f, 0.1f);
  EXPECT_NEAR(homing.y, 208.0f, 1.5f);
}

TEST_F(ItemsTest, AnItemIsFreedWhenItsLifeRunsOut) {
  // One update still leaves it live, and the second reaches the life limit and frees the record.
  Item(0, 300.0f, 200.0f).age = ITEM_LIFE_FRAMES - 2;
  Update(0);
  EXPECT_EQ(g_ItemState[0], ITEM_LOOSE);
  Update(0);
  EXPECT_EQ(g_ItemState[0], ITEM_FREE);
}

TEST_F(ItemsTest, ANearPlayerDrawsALandedItemThatThenFliesAtTenPixelsAFrame) {
  Player(1).x = 350.0f;
  Player(1).y = 200.0f;
  ItemRecord& item = Item(0, 300.0f, 200.0f);
  item.z = -0.5f;
  item.vz = -1.0f;
  // A player 50 px away does not draw an item still in the air.
  Update(0);
  EXPECT_EQ(g_ItemState[0], ITEM_LOOSE);  // in the air
  item.z = 0.0f;
  Update(0);
  // Once landed, the nearest in-range player becomes its target.
  EXPECT_EQ(g_ItemState[0], ITEM_HOMING);
  EXPECT_EQ(item.targetSlot, 1);
  Update(0);
  EXPECT_FLOAT_EQ(std::hypot(item.vx, item.vy), 10.0f);
  // One homing update moves it 10 px straight at the player, from 300 to 310.
  EXPECT_NEAR(item.x, 310.0f, 0.01f);
  Frames(3);
  EXPECT_EQ(g_ItemState[0], ITEM_FREE);
  // Three full frames close the rest of the 50 px gap; a kind 0 pickup scores 100.
  EXPECT_EQ(g_Score[1], 100);
}

TEST_F(ItemsTest, TheHitAndKnockedDownStatesCollectWithoutDrawingAndFromTheBurstNeither) {
  struct Case {
    int32_t state;
    bool draws;
    bool collects;
  };
  const Case cases[] = {
      {STATE_IDLE, true, true},       {STATE_SPELL_CARD, true, true},
      {STATE_HIT_SLIDE, false, true}, {STATE_KNOCKDOWN, false, true},
      {STATE_KO_BURST, false, false}, {STATE_GHOST_IDLE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Player(1).state = c.state;
    Player(1).x = 300.0f;
    Player(1).y = 200.0f;
    // At 40 px the item can only be drawn; at 10 px below it is collected.
    Item(0, 340.0f, 200.0f);
    CollectItem(g_Items[0], 0);
    EXPECT_EQ(g_ItemState[0] == ITEM_HOMING, c.draws);
    Item(0, 310.0f, 200.0f, 0, ITEM_HOMING);
    CollectItem(g_Items[0], 0);
    EXPECT_EQ(g_ItemState[0] == ITEM_FREE, c.collects);
  }
}

TEST_F(ItemsTest, AHomingItemGoesToWhoeverReachesItFirst) {
  Player(1).x = 300.0f;
  Player(1).y = 200.0f;
  Player(2).x = 360.0f;
  Player(2).y = 200.0f;
  // Player 1 is 12 px from the item and collects it, though the item was flying at player 2.
  Item(0, 312.0f, 200.0f, 0, ITEM_HOMING).targetSlot = 2;
  CollectItem(g_Items[0], 0);
  EXPECT_EQ(g_ItemState[0], ITEM_FREE);
  EXPECT_EQ(g_Score[1], 100);
  EXPECT_EQ(g_Score[2], 0);
}

TEST_F(ItemsTest, OnlyPlayersInPlayDrawAndCollect) {
  // Slot 2 stands on the item but is beyond the player count, so the item stays loose.
  g_PlayerCount = 2;
  Player(2).x = 300.0f;
  Player(2).y = 200.0f;
  Item(0, 300.0f, 200.0f);
  CollectItem(g_Items[0], 0);
  EXPECT_EQ(g_ItemState[0], ITEM_LOOSE);
}

TEST_F(ItemsTest, APickupGivesByKindWithinTheCaps) {
  struct Case {
    int32_t kind;
    int32_t hp, hpAfter;
    float gauge, gaugeAfter;
    int32_t score, points;
  };
  // Score is 100 per kind plus one and points are kind plus one, so kind 2 gives 300 and 3; gauge
  // stops at 700 and hp at 350, and the spell item gives 7800, no points and 100 spell stock.
  const Case cases[] = {
      {0, 200, 200, 100.0f, 125.0f, 100, 1},
      {2, 200, 200, 100.0f, 129.0f, 300, 3},
      {5, 200, 200, 690.0f, 700.0f, 600, 6},
      {10, 200, 203, 100.0f, 100.0f, 1100, 11},
      {11, 348, 350, 100.0f, 100.0f, 1200, 12},
      {11, 300, 307, 100.0f, 100.0f, 1200, 12},
      {ITEM_KIND_SPELL, 300, 300, 600.0f, 700.0f, 7800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Player(1).x = 300.0f;
    Player(1).y = 200.0f;
    Player(1).hp = c.hp;
    Player(1).gauge = c.gauge;
    g_Score[1] = 0;
    g_ItemsCollected[1] = 0;
    g_SpellStock[1] = 0.0f;
    Item(0, 300.0f, 200.0f, c.kind, ITEM_HOMING);
    CollectItem(g_Items[0], 0);
    EXPECT_EQ(g_ItemState[0], ITEM_FREE);
    EXPECT_EQ(Player(1).hp, c.hpAfter);
    EXPECT_EQ(Player(1).gauge, c.gaugeAfter);
    EXPECT_EQ(g_Score[1], c.score);
    EXPECT_EQ(g_ItemsCollected[1], c.points);
    EXPECT_EQ(g_SpellStock[1], c.kind == ITEM_KIND_SPELL ? 100.0f : 0.0f);
  }
}

TEST_F(ItemsTest, ASpellItemAtFullStockScoresExtraAndDrawsEveryItem) {
  Player(1).x = 300.0f;
  Player(1).y = 200.0f;
  g_SpellStock[1] = 200.0f;
  Item(0, 300.0f, 200.0f, ITEM_KIND_SPELL, ITEM_HOMING);
  // Items in the air are drawn too, and a homing one is taken from another target.
  Item(5, 500.0f, 400.0f).z = -4.0f;  // in the air: drawn all the same
  Item(6, 100.0f, 300.0f, 3, ITEM_HOMING).targetSlot = 2;
  CollectItem(g_Items[0], 0);
  // Full stock adds 20000 on top of the spell item's 7800.
  EXPECT_EQ(g_Score[1], 20000 + 7800);
  EXPECT_EQ(g_SpellStock[1], SPELL_STOCK_MAX);
  for (int32_t i : {5, 6}) {
    EXPECT_EQ(g_ItemState[i], ITEM_HOMING);
    EXPECT_EQ(g_Items[i].targetSlot, 1);
  }
  // The collected spell item is freed, leaving records 5 and 6.
  EXPECT_EQ(LiveItems(), 2);

  g_SpellStock[1] = 100.0f;
  g_Score[1] = 0;
  Item(0, 300.0f, 200.0f, ITEM_KIND_SPELL, ITEM_HOMING);
  CollectItem(g_Items[0], 0);
  // Reaching full stock from 100 gives no extra score.
  EXPECT_EQ(g_Score[1], 7800);
  EXPECT_EQ(g_SpellStock[1], SPELL_STOCK_MAX);
}

TEST_F(ItemsTest, AWeakenedCollectorEarnsASpellItemThatStartsItsOwnLife) {
  // The age the spawner gives the spell item from this seed.
  SeedRandom(11);
  // Spawning with seed 11 first records the age the earned spell item will get, then the fight is
  // reset and the seed repeated.
  SpawnItems(0, 0, 1, ITEM_REQUEST_SPELL_AT_PIXEL, 3);
  const int32_t age = g_Items[0].age;
  ResetBattle();
  StartFight(3);

  Player(1).x = 300.7f;
  Player(1).y = 200.2f;
  Player(1).hp = 259;
  g_ItemsCollected[1] = 200;
  Item(0, 300.0f, 200.0f, 0, ITEM_HOMING).age = 300;
  SeedRandom(11);
  Update(0);
  // The earned item took the freed record; the pickup's update must not age
  // it.
  EXPECT_EQ(g_ItemState[0], ITEM_LOOSE);
  EXPECT_EQ(g_Items[0].kind, ITEM_KIND_SPELL);
  EXPECT_EQ(g_Items[0].x, 300.0f);
  EXPECT_EQ(g_Items[0].y, 200.0f);
  EXPECT_EQ(g_Items[0].age, age);
  EXPECT_EQ(g_SpecialItemLevel[1], 1);

  // At level 1 the next one needs more than 520 points.
  Item(1, 300.0f, 200.0f, 0, ITEM_HOMING);
  CollectItem(g_Items[1], 1);
  // Only the earned spell item is live; the second pickup earned none.
  EXPECT_EQ(LiveItems(), 1);
}

TEST_F(ItemsTest, OnlyALivingOrBurstingPlayerDrawsEveryItem) {
  struct Case {
    int32_t slot;
    int32_t state;
    bool draws;
  };
  const Case cases[] = {
      {1, STATE_IDLE, true},
      {1, STATE_KNOCKDOWN, true},
      {1, STATE_KO_BURST, true},
      {1, STATE_GHOST_IDLE, false},
      {HAZARD_ATTACK_SLOT, STATE_IDLE, false},
      {-1, STATE_IDLE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " in state " << c.state);
    // Slot -1 and the hazards' slot have no player record to set.
    if (c.slot >= 0 && c.slot < PLAYER_SLOTS) Player(c.slot).state = c.state;
    Item(3, 200.0f, 200.0f).targetSlot = 0;
    // Record 4 is free and must stay so; only live items are drawn.
    g_ItemState[4] = ITEM_FREE;
    AttractItemsToPlayer(c.slot);
    EXPECT_EQ(g_ItemState[3], c.draws ? ITEM_HOMING : ITEM_LOOSE);
    EXPECT_EQ(g_Items[3].targetSlot, c.draws ? c.slot : 0);
    EXPECT_EQ(g_ItemState[4], ITEM_FREE);
  }
}

}  // namespace
