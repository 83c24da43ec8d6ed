// The SDL backend's input parts that need no device: the scancode table, the
// controller reading rules and the joypad slots.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/kit.h"
#include "platform/sdl/key_state.h"
#include "platform/sdl/pad_reading.h"
#include "platform/sdl/pad_slots.h"
#include "platform/sdl/scancode_map.h"

namespace kit {
namespace {

TEST(ScancodeMap, EveryKitKeyComesFromItsKey) {
  const struct {
    SDL_Scancode scancode;
    int kitKey;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_Q, KEY_Q},
      {SDL_SCANCODE_W, KEY_W},           {SDL_SCANCODE_A, KEY_A},
      {SDL_SCANCODE_S, KEY_S},           {SDL_SCANCODE_D, KEY_D},
      {SDL_SCANCODE_Z, KEY_Z},           {SDL_SCANCODE_X, KEY_X},
      {SDL_SCANCODE_C, KEY_C},           {SDL_SCANCODE_SPACE, KEY_SPACE},
      {SDL_SCANCODE_F1, KEY_F1},         {SDL_SCANCODE_F2, KEY_F2},
      {SDL_SCANCODE_F5, KEY_F5},         {SDL_SCANCODE_KP_8, KEY_NUMPAD8},
      {SDL_SCANCODE_KP_4, KEY_NUMPAD4},  {SDL_SCANCODE_KP_6, KEY_NUMPAD6},
      {SDL_SCANCODE_KP_2, KEY_NUMPAD2},  {SDL_SCANCODE_UP, KEY_UP},
      {SDL_SCANCODE_LEFT, KEY_LEFT},     {SDL_SCANCODE_RIGHT, KEY_RIGHT},
      {SDL_SCANCODE_DOWN, KEY_DOWN},
  };
  for (const auto& c : cases) {
    // On a mismatch the message names the SDL key, not just its number.
    EXPECT_EQ(KitKeyFromScancode(c.scancode), c.kitKey) << SDL_GetScancodeName(c.scancode);
  }
}

// Extended keys share their scan code with a main-block twin and carry 0x80.
TEST(ScancodeMap, ExtendedKeysAreTheirTwinPlus0x80) {
  const struct {
    SDL_Scancode extended;
    SDL_Scancode twin;
  } cases[] = {
      {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8},         {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4},
      {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6},      {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
      {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7},       {SDL_SCANCODE_END, SDL_SCANCODE_KP_1},
      {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9},     {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3},
      {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0},     {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD},
      {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN}, {SDL_SCANCODE_RCTRL, SDL_SCANCODE_LCTRL},
      {SDL_SCANCODE_RALT, SDL_SCANCODE_LALT},       {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_SLASH},
  };
  for (const auto& c : cases) {
    // For example, keypad 8 gives some code k and UP must give exactly k | 0x80.
    EXPECT_EQ(KitKeyFromScancode(c.extended), KitKeyFromScancode(c.twin) | 0x80)
        << SDL_GetScancodeName(c.extended);
  }
}

TEST(ScancodeMap, NoTwoKeysShareACode) {
  std::set<int> seen;
  // Every SDL scancode is tried. Zero means unmapped and is skipped; every other code must lie
  // below KEY_CODE_COUNT and be used by only one key.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int kitKey = KitKeyFromScancode(scancode);
    if (kitKey == 0) continue;
    EXPECT_LT(kitKey, KEY_CODE_COUNT);
    EXPECT_TRUE(seen.insert(kitKey).second)
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " repeats " << kitKey;
  }
  // The floor of 100 catches a table that came out mostly empty.
  EXPECT_GE(seen.size(), 100u);
}

TEST(ScancodeMap, KeysWithoutACodeGiveZero) {
  // -1, SDL_NUM_SCANCODES and 100000 lie outside SDL's range, so the map must check its int
  // argument before using it.
  for (int scancode :
       {static_cast<int>(SDL_SCANCODE_UNKNOWN), static_cast<int>(SDL_SCANCODE_AUDIOPLAY), -1,
        static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(KitKeyFromScancode(scancode), 0) << scancode;
  }
}

TEST(KeyState, ATapBetweenTwoPumpsReadsAsHeldForOnePump) {
  KeyState keys;
  // Every case opens with BeginPump, as the backend does before handling a batch of events.
  keys.BeginPump();
  keys.Press(KEY_ESCAPE);
  keys.Release(KEY_ESCAPE);
  // The release in the same pump is put off: the key reads as held for this pump.
  EXPECT_TRUE(keys.Down(KEY_ESCAPE));
  keys.BeginPump();
  EXPECT_FALSE(keys.Down(KEY_ESCAPE));
}

TEST(KeyState, HeldKeysStayUntilReleasedAndAReleaseInALaterPumpIsAtOnce) {
  KeyState keys;
  keys.BeginPump();
  keys.Press(KEY_Z);
  keys.BeginPump();
  keys.BeginPump();
  EXPECT_TRUE(keys.Down(KEY_Z));
  // This release comes a pump after the press, so it applies at once, with no waiting for the next
  // BeginPump.
  keys.Release(KEY_Z);
  EXPECT_FALSE(keys.Down(KEY_Z));
}

TEST(KeyState, PressReleasePressInOnePumpStaysHeld) {
  KeyState keys;
  keys.BeginPump();
  keys.Press(KEY_X);
  keys.Release(KEY_X);
  // With press, release and press in one pump, the last press wins and the key stays held past the
  // next pump.
  keys.Press(KEY_X);
  keys.BeginPump();
  EXPECT_TRUE(keys.Down(KEY_X));
}

TEST(KeyState, ReleaseAllDropsHeldAndPendingKeysAndBadCodesAreIgnored) {
  KeyState keys;
  keys.BeginPump();
  keys.Press(KEY_UP);
  keys.Press(KEY_C);
  keys.Release(KEY_C);
  // ReleaseAll clears both the held UP and the C that was tapped and still pending.
  keys.ReleaseAll();
  EXPECT_FALSE(keys.Down(KEY_UP));
  EXPECT_FALSE(keys.Down(KEY_C));
  // Code 0 counts as bad along with negative codes and KEY_CODE_COUNT, so no key code can be 0.
  keys.Press(0);
  keys.Press(-3);
  keys.Press(KEY_CODE_COUNT);
  EXPECT_FALSE(keys.Down(0));
  EXPECT_FALSE(keys.Down(-3));
  EXPECT_FALSE(keys.Down(KEY_CODE_COUNT));
}

// Only the left stick is set; every other field keeps PadReading's defaults.
PadReading Stick(int x, int y) {
  PadReading reading;
  reading.leftX = x;
  reading.leftY = y;
  return reading;
}

TEST(PadReading, LeftStickPastTheDeadZoneGivesDirections) {
  const struct {
    int x, y;
    uint32_t bits;
  } cases[] = {
      {0, 0, 0},
      {kStickDeadZone, -kStickDeadZone, 0},  // on the edge: still at rest
      {kStickDeadZone + 1, 0, PAD_RIGHT},
      {-kStickDeadZone - 1, 0, PAD_LEFT},
      {0, kStickDeadZone + 1, PAD_DOWN},  // y grows downwards
      {0, -32768, PAD_UP},
      {32767, 32767, PAD_RIGHT | PAD_DOWN},
      {-32768, -32768, PAD_LEFT | PAD_UP},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadBitsFromReading(Stick(c.x, c.y)), c.bits) << c.x << ", " << c.y;
  }
  // Pins the dead zone to its number, so the edge cases above cannot pass just by following a
  // changed constant.
  EXPECT_EQ(kStickDeadZone, 9830);
}

TEST(PadReading, DpadGivesDirectionsWithTheStickAtRest) {
  PadReading reading;
  reading.dpadUp = true;
  reading.dpadRight = true;
  EXPECT_EQ(PadBitsFromReading(reading), static_cast<uint32_t>(PAD_UP | PAD_RIGHT));
  reading = PadReading();
  reading.dpadDown = true;
  reading.dpadLeft = true;
  EXPECT_EQ(PadBitsFromReading(reading), static_cast<uint32_t>(PAD_DOWN | PAD_LEFT));
}

TEST(PadReading, ButtonNIsBit0x10ShiftedByNMinus1) {
  for (int button = 1; button <= PAD_BUTTON_COUNT; ++button) {
    PadReading reading;
    reading.buttons[button - 1] = true;
    // Button n maps to 0x10 << (n-1), so button 1 is 0x10 and button 5 is 0x100.
    EXPECT_EQ(PadBitsFromReading(reading), 0x10u << (button - 1)) << button;
  }
}

TEST(PadReading, TriggersPastHalfAreTheShoulders) {
  const struct {
    int left, right;
    uint32_t bits;
  } cases[] = {
      {0, 0, 0},
      {16383, 16383, 0},
      {16384, 0, PAD_BUTTON_5},
      {0, 32767, PAD_BUTTON_6},
      {32767, 32767, PAD_BUTTON_5 | PAD_BUTTON_6},
  };
  for (const auto& c : cases) {
    PadReading reading;
    reading.leftTrigger = c.left;
    reading.rightTrigger = c.right;
    EXPECT_EQ(PadBitsFromReading(reading), c.bits) << c.left << ", " << c.right;
  }
}

TEST(PadSlots, APadComingBackTakesItsOldSlot) {
  PadSlots slots;
  EXPECT_EQ(slots.Attach("pad-a"), 0);
  EXPECT_EQ(slots.Attach("pad-b"), 1);
  slots.Detach(0);
  slots.Detach(1);
  // Both pads are unplugged and come back in reverse order, and each name still gets its old slot.
  EXPECT_EQ(slots.Attach("pad-b"), 1);
  EXPECT_EQ(slots.Attach("pad-a"), 0);
  EXPECT_EQ(slots.OccupiedCount(), 2);
}

TEST(PadSlots, ANewPadTakesTheFirstFreeSlotEvenIfRemembered) {
  PadSlots slots;
  slots.Attach("pad-a");
  slots.Attach("pad-b");
  slots.Detach(0);
  // A new name takes the first free slot, 0, even though pad-a remembered it; pad-a then gets the
  // next free slot, 2.
  EXPECT_EQ(slots.Attach("pad-c"), 0);
  EXPECT_EQ(slots.Attach("pad-a"), 2);
  EXPECT_TRUE(slots.Occupied(2));
  EXPECT_FALSE(slots.Occupied(3));
}

TEST(PadSlots, FourPadsAtMostAndTwinModelsGetTheirOwnSlots) {
  PadSlots slots;
  // Identical names still get separate slots, 0 through 3.
  for (int slot = 0; slot < PadSlots::kSlotCount; ++slot) EXPECT_EQ(slots.Attach("twin"), slot);
  EXPECT_EQ(slots.Attach("fifth"), -1);
  EXPECT_EQ(slots.OccupiedCount(), 4);
  slots.Detach(2);
  // Out-of-range indexes are ignored by Detach and read as unoccupied by Occupied.
  slots.Detach(7);  // no such slot: nothing happens
  EXPECT_EQ(slots.OccupiedCount(), 3);
  EXPECT_EQ(slots.Attach("fifth"), 2);
  EXPECT_FALSE(slots.Occupied(-1));
  EXPECT_FALSE(slots.Occupied(4));
}

}  // namespace
}  // namespace kit
