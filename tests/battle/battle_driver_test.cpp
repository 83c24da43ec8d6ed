// Steps of the battle update that belong to the driver itself: the spell
// stock's level-ups.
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

}  // namespace
