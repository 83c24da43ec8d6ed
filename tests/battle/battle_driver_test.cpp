// Steps of the battle update that belong to the driver itself: the spell
// stock's level-ups and the arena's bounds.
#include "battle/battle_driver.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/effects.h"
#include "battle/items.h"

namespace {

using BattleDriverTest = BattleTest;

constexpr int32_t kBurstKind = 0;  // the effect a level-up spawns three of

int32_t Bursts() {
  int32_t n = 0;
  for (int32_t i = 0; i < EFFECT_CAPACITY; ++i)
    n += g_EffectInUse[i] == 1 && g_Effects[i].kind == kBurstKind;
  return n;
}

// A spell item picked up in the update adds 100, up to the stock's 200. The
// stock is compared with its value at the start of the update, truncated:
// reaching 100, or 200 exactly at the top, is a level-up with three bursts
// at the player; staying at the top is none.
TEST_F(BattleDriverTest, TheSpellStockLevelsUpOnReaching100Or200InAnUpdate) {
  struct Case {
    float stock;
    bool item;
    float stockAfter;
    int32_t bursts;
  };
  const Case cases[] = {
      {0.0f, true, 100.0f, 3},    {99.5f, true, 199.5f, 3},   {100.0f, true, 200.0f, 3},
      {150.0f, true, 200.0f, 3},  {199.9f, true, 200.0f, 3},  {200.0f, true, 200.0f, 0},
      {100.0f, false, 100.0f, 0}, {200.0f, false, 200.0f, 0}, {99.0f, false, 99.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stock << (c.item ? " and a spell item" : ""));
    ResetBattle();
    StartFight(2);
    const BattleObject& player = Player(0);
    g_SpellStock[0] = c.stock;
    if (c.item) {
      g_Items[0] = ItemRecord{};
      g_Items[0].x = player.x;
      g_Items[0].y = player.y;
      g_Items[0].kind = ITEM_KIND_SPELL;
      g_Items[0].targetSlot = 0;
      g_ItemState[0] = ITEM_HOMING;
    }
    UpdateBattleObjects();
    EXPECT_EQ(g_ItemState[0], ITEM_FREE) << "the item is taken";
    EXPECT_FLOAT_EQ(g_SpellStock[0], c.stockAfter);
    EXPECT_EQ(Bursts(), c.bursts);
  }
}

// A player past an edge ends on the bound; a knocked-back one is also turned
// back inward, a walking one is not.
TEST_F(BattleDriverTest, APlayerPastAnEdgeEndsOnItsBoundAndKnockBackTurns) {
  struct Case {
    const char* name;
    int32_t state;
    float x, y, vx, vy;
    int32_t knockAngle;
    float xAfter, yAfter;
    int32_t angleAfter;
  };
  const Case cases[] = {
      {"walking left", STATE_WALK, 20, 200, -3, 0, 7, 28, 200, 7},
      {"walking right", STATE_WALK, 620, 200, 3, 0, 7, 612, 200, 7},
      {"walking up", STATE_WALK, 300, 30, 0, -3, 7, 300, 36, 7},
      {"walking down", STATE_WALK, 300, 450, 0, 3, 7, 300, 440, 7},
      {"knocked left", STATE_HIT_SLIDE, 25, 200, -2, 0, 128, 28, 200, 0},
      {"knocked right", STATE_HIT_SLIDE, 615, 200, 2, 0, 0, 612, 200, 128},
      {"knocked up", STATE_KNOCKDOWN, 300, 33, 0, -2, 64, 300, 36, 192},
      {"knocked down", STATE_KNOCKDOWN, 300, 443, 0, 2, 192, 300, 440, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    StartFight();
    BattleObject& p = Player(0);
    p.state = c.state;
    p.x = c.x;
    p.y = c.y;
    p.vx = c.vx;
    p.vy = c.vy;
    p.knockAngle = c.knockAngle;
    p.speed = 5.0f;
    HoldDirections(0, c.vy<0, c.vy> 0, c.vx<0, c.vx> 0);
    g_HitStun[0] = 1;  // the knock-back waits, so only the bound moves the player

    UpdateBattleObjects();

    EXPECT_EQ(p.x, c.xAfter);
    EXPECT_EQ(p.y, c.yAfter);
    EXPECT_EQ(p.knockAngle, c.angleAfter);
  }
}

}  // namespace
