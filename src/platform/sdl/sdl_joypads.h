// Up to four game controllers, opened and closed as they are plugged in and
// out, each in the slot PadSlots gives it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/sdl/pad_slots.h"

namespace kit {

class SdlJoypads {
 public:
  // Takes controller hot-plug events; other events are ignored.
  void HandleEvent(const SDL_Event& event);
  // PAD_* bits of slot 0-3; 0 for an empty slot.
  uint32_t Bits(int slot) const;
  int Count() const { return slots_.OccupiedCount(); }
  // Closes every controller and forgets the slots.
  void CloseAll();

 private:
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID instance);
  int SlotOfInstance(SDL_JoystickID instance) const;

  std::array<SDL_GameController*, PadSlots::kSlotCount> controllers_{};
  PadSlots slots_;
};

}  // namespace kit
