// A game controller's state turned into the kit's pad bits. Kept free of SDL
// so the dead zone and the trigger rule can be checked without a device.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit.h"

namespace kit {

// One controller as read in a frame. Axes run -32768..32767 with y growing
// downwards; triggers run 0..32767.
struct PadReading {
  int leftX = 0;
  int leftY = 0;
  int leftTrigger = 0;
  int rightTrigger = 0;
  bool dpadUp = false;
  bool dpadDown = false;
  bool dpadLeft = false;
  bool dpadRight = false;
  // buttons[n - 1] holds kit button n (see the order table in sdl_joypads.cpp).
  std::array<bool, PAD_BUTTON_COUNT> buttons{};
};

// A stick counts as pushed past 30% of full scale on an axis.
constexpr int kStickDeadZone = 32767 * 3 / 10;
// A trigger pulled past half way counts as the shoulder button on its side.
constexpr int kTriggerThreshold = 32767 / 2;

// PAD_* bits: d-pad or left stick for the directions, buttons 1-10, and the
// triggers as shoulders (buttons 5 and 6).
uint32_t PadBitsFromReading(const PadReading& reading);

}  // namespace kit
