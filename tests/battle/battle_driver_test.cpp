// Steps of the battle update that belong to the driver itself: the spell
// stock's level-ups and the arena's bounds.
#include "battle/battle_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_fixture.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/angles.h"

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

// A player past an edge ends on its bound. Knock-back turns there, its
// angle mirrored and its speed held to 9, and a fast impact marks the wall
// hit; a walking player is not turned.
TEST_F(BattleDriverTest, APlayerPastAnEdgeEndsOnItsBoundAndKnockBackTurnsThere) {
  struct Case {
    const char* name;
    int32_t state;
    float x, y, vx, vy;
    int32_t knockAngle;
    float speed;
    float xAfter, yAfter;
    int32_t angleAfter;
    uint8_t wallHitDone;
  };
  const Case cases[] = {
      {"walking left", STATE_WALK, 20, 200, -3, 0, 7, 5, 28, 200, 7, 0},
      {"walking right", STATE_WALK, 620, 200, 3, 0, 7, 5, 612, 200, 7, 0},
      {"walking up", STATE_WALK, 300, 30, 0, -3, 7, 5, 300, 36, 7, 0},
      {"walking down", STATE_WALK, 300, 450, 0, 3, 7, 5, 300, 440, 7, 0},
      {"knocked left", STATE_HIT_SLIDE, 25, 200, -2, 0, 128, 5, 28, 200, 0, 0},
      {"knocked left, falling fast", STATE_HIT_SLIDE, 20, 200, -2, 1, 100, 12, 28, 200, 28, 1},
      {"knocked right", STATE_HIT_SLIDE, 615, 200, 2, 0, 0, 5, 612, 200, 128, 0},
      {"knocked right, rising fast", STATE_HIT_SLIDE, 620, 200, 2, -1, 30, 12, 612, 200, 98, 1},
      {"knocked up", STATE_KNOCKDOWN, 300, 33, 0, -2, 64, 5, 300, 36, 192, 0},
      {"knocked down", STATE_KNOCKDOWN, 300, 443, 0, 2, 200, 5, 300, 440, 56, 0},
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
    p.speed = c.speed;
    const bool walking = c.state == STATE_WALK;
    if (walking) HoldDirections(0, c.vy < 0.0f, 0.0f < c.vy, c.vx < 0.0f, 0.0f < c.vx);
    g_HitStun[0] = 1;  // the knock-back waits, so the bound sees this place and speed

    UpdateBattleObjects();

    EXPECT_EQ(p.x, c.xAfter);
    EXPECT_EQ(p.y, c.yAfter);
    EXPECT_EQ(p.knockAngle, c.angleAfter);
    EXPECT_EQ(g_WallHitDone[0], c.wallHitDone);
    if (walking) continue;
    const float speed = std::min(c.speed, 9.0f);
    EXPECT_EQ(p.vx, g_CosTable[c.angleAfter] / 256.0f * speed);
    EXPECT_EQ(p.vy, g_SinTable[c.angleAfter] / 256.0f * speed);
  }
}

}  // namespace
