/*
 * Turns one controller reading into PAD_* bits: a direction comes from the d-pad or from the left
 * stick past the dead zone, each held button sets its own bit, and a trigger past half way sets
 * its shoulder button's bit.
 */
#include "platform/sdl/pad_reading.h"

namespace kit {

namespace {

constexpr int kLeftShoulderButton = 5;
constexpr int kRightShoulderButton = 6;

uint32_t ButtonBit(int button) {
  // Button n takes the bit n - 1 places above PAD_BUTTON_1, so button 6 lies five places up.
  return static_cast<uint32_t>(PAD_BUTTON_1) << (button - 1);
}

uint32_t DirectionBits(const PadReading& reading) {
  uint32_t bits = 0;
  if (reading.dpadUp || reading.leftY < -kStickDeadZone) bits |= PAD_UP;
  if (reading.dpadDown || reading.leftY > kStickDeadZone) bits |= PAD_DOWN;
  if (reading.dpadLeft || reading.leftX < -kStickDeadZone) bits |= PAD_LEFT;
  if (reading.dpadRight || reading.leftX > kStickDeadZone) bits |= PAD_RIGHT;
  return bits;
}

}  // namespace

uint32_t PadBitsFromReading(const PadReading& reading) {
  uint32_t bits = DirectionBits(reading);
  for (int button = 1; button <= PAD_BUTTON_COUNT; ++button) {
    if (reading.buttons[button - 1]) bits |= ButtonBit(button);
  }
  // Trigger and shoulder button share one bit, so either sets it.
  if (reading.leftTrigger > kTriggerThreshold) bits |= ButtonBit(kLeftShoulderButton);
  if (reading.rightTrigger > kTriggerThreshold) bits |= ButtonBit(kRightShoulderButton);
  return bits;
}

}  // namespace kit
