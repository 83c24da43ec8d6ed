// Pickups: their pool, the spawner, the per-update flight and the pickup.
#pragma once

#include <cstdint>

constexpr int ITEM_CAPACITY = 128;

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
extern int16_t g_ItemState[ITEM_CAPACITY];  // 0 free, 1 loose, 2 homing

// Returns how many of count found no free record.
int32_t SpawnItems(int32_t x, int32_t y, int32_t count, int32_t request, int32_t slot);
void UpdateItem(ItemRecord& item, int32_t index);
void CollectItem(ItemRecord& item, int32_t index);
void AttractItemsToPlayer(int32_t slot);
