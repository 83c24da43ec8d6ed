/*
 * Pickups live in a fixed pool of `g_Items` records, and `g_ItemState` at the same index marks
 * each one free, loose or homing. `SpawnItems` fills free records through `PlaceItem`, which
 * launches each one with a random velocity and gives it either a spell kind or a kind drawn from
 * the ladder. `UpdateItem` runs once per battle update for each item: gravity or landing,
 * movement, a bounce inside the box, a map bounce only while the item is loose, then the pickup
 * test and ageing. `PickUp` turns a landed item to homing when a player comes near, or hands it to
 * a player who touches it through `GiveItem`. `GiveItem` may spawn a spell item, or through
 * `AddSpellStock` call `AttractItemsToPlayer`, which makes every live item home.
 */
#include "battle/items.h"

#include <algorithm>

#include "battle/arena_map.h"
#include "battle/shot_geometry.h"
#include "battle/shot_hits.h"
#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/numeric.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "platform/kit.h"

// A record's fields mean something only while its `g_ItemState` entry is not `ITEM_FREE`;
// `PlaceItem` overwrites the whole record when it is reused.
ItemRecord g_Items[ITEM_CAPACITY];
int16_t g_ItemState[ITEM_CAPACITY];

namespace {

// Negative z is height above the ground, and `MoveUpOrDown` treats z >= 0 as landed. Items
// therefore start just off the ground, so gravity acts on their very first update.
constexpr float START_Z = -0.1f;
constexpr float SPELL_ITEM_VZ = -3.0f;
constexpr float ITEM_GRAVITY = 0.15f;
// Spell items rise at -3 with 0.05 gravity, so they take 60 updates to reach the top of their arc.
// An ordinary item at vz -3 with 0.15 gravity takes 20.
constexpr float SPELL_ITEM_GRAVITY = 0.05f;
constexpr float GROUND_FRICTION = 0.95f;
constexpr float HOMING_SPEED = 10.0f;
constexpr float BOX_LEFT = 12.0f;
constexpr float BOX_RIGHT = 628.0f;
constexpr float BOX_TOP = 24.0f;
constexpr float BOX_BOTTOM = 460.0f;
constexpr int32_t MAP_BOX = 8;
constexpr int32_t HOMING_RADIUS = 64;
constexpr int32_t PICKUP_RADIUS = 24;
// Whenever a spell pickup brings the stock sum to 300 or more, the player gets 20000 score and all
// live items home on them.
constexpr int32_t SPELL_STOCK_BONUS_SUM = 300;
constexpr int32_t SPELL_STOCK_BONUS_SCORE = 20000;

// The kind ladder: in the first row whose lastG the roll g does not pass,
// the first rung whose lastC the item points c do not pass gives the base
// kind.
constexpr int32_t ANY = INT32_MAX;
// Each rung ends at an inclusive upper bound `lastC` on the item points c.
struct Rung {
  int32_t lastC;
  int32_t kind;
};
struct LadderRow {
  int32_t lastG;
  Rung rungs[4];
};
// Worked example with c = 100. For g = 30 the first row is skipped (30 > 23), and in the second
// row 100 <= 128 gives kind 0. For g = 400 every row up to 359 is skipped, and the 479 row gives
// kind 4. Every row ends in an `ANY` rung, so the zero-filled unused rungs are never reached.
constexpr LadderRow KIND_LADDER[] = {
    {23, {{98, 0}, {320, 1}, {480, 2}, {ANY, 3}}},
    {47, {{128, 0}, {224, 1}, {480, 2}, {ANY, 3}}},
    {63, {{144, 1}, {444, 2}, {ANY, 3}}},
    {97, {{320, 1}, {444, 2}, {600, 3}, {ANY, 4}}},
    {159, {{320, 2}, {444, 3}, {ANY, 4}}},
    {255, {{480, 2}, {ANY, 4}}},
    {287, {{480, 3}, {ANY, 4}}},
    {359, {{600, 3}, {ANY, 5}}},
    {479, {{ANY, 4}}},
    {ANY, {{ANY, 5}}},
};

// What a pickup gives, by kind.
struct KindEffect {
  int32_t kind;
  int32_t score;
  int32_t itemPoints;
  int32_t hp;
  float gauge;
};
// `EffectOf` searches this table by kind. A kind not listed here makes `GiveItem` free the record
// and give nothing.
constexpr KindEffect KIND_EFFECTS[] = {
    {0, 100, 1, 0, 25.0f},   {1, 200, 2, 0, 27.0f},   {2, 300, 3, 0, 29.0f},
    {3, 400, 4, 0, 31.0f},   {4, 500, 5, 0, 33.0f},   {5, 600, 6, 0, 35.0f},
    {10, 1100, 11, 3, 0.0f}, {11, 1200, 12, 7, 0.0f}, {ITEM_KIND_SPELL, 7800, 0, 0, 179.0f},
};

// --- Spawning ----------------------------------------------------------------------------

int32_t ItemPoints(int32_t slot) {
  // The hazards' slot 4 gathers no item points.
  return IsPlayerSlot(slot) ? g_ItemsCollected[slot] : 0;
}

// c is 0.8 times the slot's item points; for example, 125 points gives `TruncToInt(100.0)` = 100.
// c both widens the roll g and picks the rung. The second roll l widens with the base kind h, so a
// larger h makes the heal results at 33 and above easier to reach.
int32_t DrawOrdinaryKind(int32_t slot) {
  const int32_t c = TruncToInt(0.8f * static_cast<float>(ItemPoints(slot)));
  const int32_t g = RandomInt(c + 64);
  const int32_t h = ItemBaseKind(g, c);
  const int32_t l = RandomInt(h + 32);
  if (l == 33) return ITEM_KIND_HEAL_SMALL;
  if (l > 33) return ITEM_KIND_HEAL_LARGE;
  return h;
}

// Successive items of one drop go to successive quarter-turns.
void Launch(ItemRecord& item, int32_t n) {
  // Headings run on a 256-unit circle. n counts down from the drop's count, so for example n = 3
  // gives a base of 192 and successive items spread over successive quarter-turns.
  item.angle = RandomInt(63) + 64 * (n % 4);
  // `CosAt` and `SinAt` are divided by 256 here. The factor f adds up to 0.06 times the
  // `RandomInt(24)` roll to the base speed of 1.
  const float f = 1.0f + 0.06f * static_cast<float>(RandomInt(24));
  item.vx = f * (CosAt(item.angle) / 256.0f);
  item.vy = f * (SinAt(item.angle) / 256.0f);
  item.vz = 0.1f * static_cast<float>(RandomInt(16)) - 3.0f;
  // A random starting age staggers the expiry of items from one drop against `ITEM_LIFE_FRAMES`.
  item.age = RandomInt(16);
}

bool IsSpellRequest(int32_t request) {
  return request == ITEM_REQUEST_SPELL_AT_CELL || request == ITEM_REQUEST_SPELL_AT_PIXEL;
}

// Cell requests turn map cell coordinates into the pixel centre of that cell. Pixel requests use x
// and y as they are. The record is zeroed first, so `targetSlot`, `prevX` and `prevY` start at 0.
void PlaceItem(ItemRecord& item, int32_t x, int32_t y, int32_t n, int32_t request, int32_t slot) {
  item = ItemRecord{};
  const bool atCell = request == ITEM_REQUEST_AT_CELL || request == ITEM_REQUEST_SPELL_AT_CELL;
  item.x = static_cast<float>(atCell ? MAP_CELL_PX * x + MAP_CELL_PX / 2 : x);
  item.y = static_cast<float>(atCell ? MAP_CELL_PX * y + MAP_CELL_PX / 2 : y);
  item.z = START_Z;
  Launch(item, n);
  // Spell items rise straight up with no sideways drift, overriding what `Launch` set.
  if (IsSpellRequest(request)) {
    item.vx = 0.0f;
    item.vy = 0.0f;
    item.vz = SPELL_ITEM_VZ;
    item.kind = ITEM_KIND_SPELL;
    // The hazards' slot 4 has no special level to raise.
    if (IsPlayerSlot(slot)) g_SpecialItemLevel[slot] += 1;
  } else {
    item.kind = DrawOrdinaryKind(slot);
  }
}

// --- Flight ------------------------------------------------------------------------------

void HomeOnTarget(ItemRecord& item) {
  // Only a player's slot names somebody to fly at.
  if (!IsPlayerSlot(item.targetSlot)) return;
  const BattleObject& target = g_Players[item.targetSlot];
  item.angle = AngleFromTo(item.x, item.y, target.x, target.y);
  item.vx = HOMING_SPEED * (CosAt(item.angle) / 256.0f);
  item.vy = HOMING_SPEED * (SinAt(item.angle) / 256.0f);
}

// On the ground, z and vz are pinned to 0. A homing item is re-aimed at its target every update,
// while a loose item slides and loses 5% of its speed per update.
void MoveUpOrDown(ItemRecord& item, int32_t index) {
  if (item.z >= 0.0f) {
    item.z = 0.0f;
    item.vz = 0.0f;
    if (g_ItemState[index] == ITEM_HOMING) {
      HomeOnTarget(item);
    } else {
      item.vx *= GROUND_FRICTION;
      item.vy *= GROUND_FRICTION;
    }
    return;
  }
  item.vz += item.kind == ITEM_KIND_SPELL ? SPELL_ITEM_GRAVITY : ITEM_GRAVITY;
  item.z += item.vz;
}

// Clamps the item to the box from 12 to 628 horizontally and 24 to 460 vertically, and reverses
// only the axis that crossed.
void BounceInBox(ItemRecord& item) {
  if (item.y < BOX_TOP) {
    item.y = BOX_TOP;
    item.vy = -item.vy;
  } else if (item.y > BOX_BOTTOM) {
    item.y = BOX_BOTTOM;
    item.vy = -item.vy;
  }
  if (item.x < BOX_LEFT) {
    item.x = BOX_LEFT;
    item.vx = -item.vx;
  } else if (item.x > BOX_RIGHT) {
    item.x = BOX_RIGHT;
    item.vx = -item.vx;
  }
}

// Moves the item from its previous position against the map with an 8 x 8 box. A side result of 1
// or 2 reverses vx and 3 or 4 reverses vy; any other result leaves the velocity alone.
void BounceOffMap(ItemRecord& item) {
  const int32_t side =
      MoveWithMapCollision(item.x, item.y, item.prevX, item.prevY, MAP_BOX, MAP_BOX, 0);
  if (side == 1 || side == 2) item.vx = -item.vx;
  if (side == 3 || side == 4) item.vy = -item.vy;
}

// --- Pickup ------------------------------------------------------------------------------

const KindEffect* EffectOf(int32_t kind) {
  for (const KindEffect& effect : KIND_EFFECTS) {
    if (effect.kind == kind) return &effect;
  }
  return nullptr;
}

// Checks the 300 bonus against the unclamped sum, then clamps the stock to `SPELL_STOCK_MAX`.
void AddSpellStock(int32_t i) {
  const float sum = g_SpellStock[i] + SPELL_CARD_COST;
  if (sum >= static_cast<float>(SPELL_STOCK_BONUS_SUM)) {
    g_Score[i] += SPELL_STOCK_BONUS_SCORE;
    AttractItemsToPlayer(i);
  }
  g_SpellStock[i] = std::min(sum, SPELL_STOCK_MAX);
}

// The record is freed before anything else. Because of this, a spell item spawned at the end can
// land in this same record, since `SpawnItems` takes the lowest free index. hp and gauge are
// clamped only after the additions.
void GiveItem(const ItemRecord& item, int32_t index, int32_t i) {
  g_ItemState[index] = ITEM_FREE;
  BattleObject& player = g_Players[i];
  const KindEffect* effect = EffectOf(item.kind);
  if (effect == nullptr) return;
  if (item.kind == ITEM_KIND_SPELL) {
    AddSpellStock(i);
  } else {
    g_ItemsCollected[i] += effect->itemPoints;
  }
  PlaySoundEffect(SE_ITEM);
  g_Score[i] += effect->score;
  player.hp += effect->hp;
  player.gauge += effect->gauge;
  player.gauge = std::min(player.gauge, GAUGE_MAX);
  player.hp = std::min(player.hp, START_HP);
  if (QualifiesForSpellItem(i)) {
    SpawnItems(TruncToInt(player.x), TruncToInt(player.y), 1, ITEM_REQUEST_SPELL_AT_PIXEL, i);
  }
}

// True when a player took the item.
bool PickUp(ItemRecord& item, int32_t index) {
  // Items still in the air can be neither attracted nor picked up.
  if (item.z < 0.0f) return false;
  // Players are tested in slot order. The first one within 64 px of a loose item claims it as
  // homing and ends the test for this update, even if that player is also within 24 px. In that
  // case the pickup happens on a later update.
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    const BattleObject& player = g_Players[i];
    if (g_ItemState[index] != ITEM_HOMING && player.state < STATE_HIT_SLIDE &&
        IsWithinRadius(item.x, item.y, player.x, player.y, HOMING_RADIUS)) {
      item.targetSlot = i;
      g_ItemState[index] = ITEM_HOMING;
      return false;
    }
    if (player.state <= STATE_KNOCKDOWN &&
        IsWithinRadius(item.x, item.y, player.x, player.y, PICKUP_RADIUS)) {
      GiveItem(item, index, i);
      return true;
    }
  }
  return false;
}

bool IsItemIndex(int32_t index) {
  return index >= 0 && index < ITEM_CAPACITY;
}

}  // namespace

// Walks the rows in order and skips each row whose `lastG` is below g. The first such row whose
// rung bound covers c decides the kind.
int32_t ItemBaseKind(int32_t g, int32_t c) {
  for (const LadderRow& row : KIND_LADDER) {
    if (g > row.lastG) continue;
    for (const Rung& rung : row.rungs) {
      if (c <= rung.lastC) return rung.kind;
    }
  }
  return 0;
}

// Scans from index 0 and passes the remaining count as n, so the first item placed gets n = count.
// Returns 0 when all items found a record.
int32_t SpawnItems(int32_t x, int32_t y, int32_t count, int32_t request, int32_t slot) {
  int32_t n = count;
  for (int32_t i = 0; i < ITEM_CAPACITY && n > 0; ++i) {
    if (g_ItemState[i] != ITEM_FREE) continue;
    PlaceItem(g_Items[i], x, y, n, request, slot);
    g_ItemState[i] = ITEM_LOOSE;
    --n;
  }
  return n;
}

// The previous position is saved before moving because `BounceOffMap` needs it. An out-of-range
// index does nothing.
void UpdateItem(ItemRecord& item, int32_t index) {
  if (!IsItemIndex(index)) return;
  item.prevX = item.x;
  item.prevY = item.y;
  MoveUpOrDown(item, index);
  item.x += item.vx;
  item.y += item.vy;
  BounceInBox(item);
  // Homing items fly through the blocks.
  if (g_ItemState[index] == ITEM_LOOSE) BounceOffMap(item);
  // The pickup may have put the spell item it earned into this very record:
  // that new item must not age here.
  if (PickUp(item, index)) return;
  item.age += 1;
  // Items that reach 480 updates of age are freed.
  if (item.age >= ITEM_LIFE_FRAMES) g_ItemState[index] = ITEM_FREE;
}

// Runs only the pickup test, with no movement, bounce or ageing.
void CollectItem(ItemRecord& item, int32_t index) {
  if (IsItemIndex(index)) PickUp(item, index);
}

// Flips every non-free record to homing on this slot, whether it is loose or already homing on
// someone else.
void AttractItemsToPlayer(int32_t slot) {
  // The hazards' slot 4 has no player for the items to fly to.
  if (!IsPlayerSlot(slot) || g_Players[slot].state > STATE_KO_BURST) return;
  for (int32_t i = 0; i < ITEM_CAPACITY; ++i) {
    if (g_ItemState[i] == ITEM_FREE) continue;
    g_ItemState[i] = ITEM_HOMING;
    g_Items[i].targetSlot = slot;
  }
}
