// Filled in by the items work; until then nothing drops.
#include "battle/items.h"

ItemRecord g_Items[ITEM_CAPACITY];
int16_t g_ItemState[ITEM_CAPACITY];

int32_t SpawnItems(int32_t, int32_t, int32_t count, int32_t, int32_t) {
  return count;
}
void UpdateItem(ItemRecord&, int32_t) {}
void CollectItem(ItemRecord&, int32_t) {}
void AttractItemsToPlayer(int32_t) {}
