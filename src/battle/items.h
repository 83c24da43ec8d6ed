// Pickups: their pool, the spawner, the per-update flight and the pickup.
#pragma once

#include <cstdint>

constexpr int ITEM_CAPACITY = 128;
constexpr int32_t ITEM_LIFE_FRAMES = 480;

// g_ItemState values.
constexpr int16_t ITEM_FREE = 0;
constexpr int16_t ITEM_LOOSE = 1;
constexpr int16_t ITEM_HOMING = 2;

// Item kinds: 0-5 score and gauge, 10 and 11 heal, 77 is the spell item.
constexpr int32_t ITEM_KIND_HEAL_SMALL = 10;
constexpr int32_t ITEM_KIND_HEAL_LARGE = 11;
constexpr int32_t ITEM_KIND_SPELL = 77;

// SpawnItems requests besides the ordinary items at a pixel (1).
constexpr int32_t ITEM_REQUEST_AT_CELL = 0;
constexpr int32_t ITEM_REQUEST_SPELL_AT_CELL = 76;
constexpr int32_t ITEM_REQUEST_SPELL_AT_PIXEL = 77;

struct ItemRecord {
  float x, y, z;
  float vx, vy, vz;
  float prevX, prevY;
  int32_t age;
  int32_t kind;
  int32_t angle;
  int32_t targetSlot;
};

extern ItemRecord g_Items[ITEM_CAPACITY];
extern int16_t g_ItemState[ITEM_CAPACITY];  // ITEM_FREE, ITEM_LOOSE or ITEM_HOMING

// Places up to count items in the first free records; returns how many of
// count found no free record. The slot's item points steer the kinds.
int32_t SpawnItems(int32_t x, int32_t y, int32_t count, int32_t request, int32_t slot);
// One battle update of a live item: flight, bounces, pickup and ageing.
void UpdateItem(ItemRecord& item, int32_t index);
// A landed item starts homing on a player who comes near, or is picked up
// by one who touches it.
void CollectItem(ItemRecord& item, int32_t index);
// Every live item homes on the player; nothing for the hazards or a ghost.
void AttractItemsToPlayer(int32_t slot);

// The base kind of the ladder for a roll g of 0..c + 64, where c is 0.8 x
// the item points of the slot the items drop for.
int32_t ItemBaseKind(int32_t g, int32_t c);
