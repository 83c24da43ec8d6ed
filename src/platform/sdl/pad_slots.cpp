/*
 * Gives controllers slots by identity: Attach returns the free slot a controller last held, else
 * the lowest free one, else -1; Detach frees a slot but keeps its identity for a reconnect.
 */
#include "platform/sdl/pad_slots.h"

namespace kit {

int PadSlots::Attach(const std::string& identity) {
  int slot = SlotLastHeldBy(identity);
  if (slot < 0) slot = FirstFreeSlot();
  if (slot < 0) return -1;
  occupied_[slot] = true;
  lastIdentity_[slot] = identity;
  return slot;
}

void PadSlots::Detach(int slot) {
  if (slot >= 0 && slot < kSlotCount) occupied_[slot] = false;
}

bool PadSlots::Occupied(int slot) const {
  return slot >= 0 && slot < kSlotCount && occupied_[slot];
}

int PadSlots::OccupiedCount() const {
  int count = 0;
  for (bool occupied : occupied_) count += occupied ? 1 : 0;
  return count;
}

int PadSlots::SlotLastHeldBy(const std::string& identity) const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // An occupied slot is passed over even when its identity matches, so two controllers with one
    // identity get separate slots.
    if (!occupied_[slot] && lastIdentity_[slot] == identity) return slot;
  }
  return -1;
}

int PadSlots::FirstFreeSlot() const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!occupied_[slot]) return slot;
  }
  return -1;
}

}  // namespace kit
