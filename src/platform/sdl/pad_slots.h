// Which of the four joypad slots a controller takes. A controller that comes
// back after being unplugged gets its old slot again when that slot is free,
// so a player keeps their pad number across a loose cable.
#pragma once

#include <array>
#include <string>

namespace kit {

class PadSlots {
 public:
  static constexpr int kSlotCount = 4;

  // The slot for a newly connected controller, told apart by `identity`
  // (its model and, where known, serial or device path): its last slot when
  // free, else the first free slot; -1 when all four are taken.
  int Attach(const std::string& identity);
  // Frees the slot; it remembers the controller that held it.
  void Detach(int slot);
  bool Occupied(int slot) const;
  int OccupiedCount() const;

 private:
  int SlotLastHeldBy(const std::string& identity) const;
  int FirstFreeSlot() const;

  std::array<bool, kSlotCount> occupied_{};
  std::array<std::string, kSlotCount> lastIdentity_;
};

}  // namespace kit
