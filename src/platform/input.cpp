// Pads and keys: joypad bits from the backend, and the keyboard folded into
// pad 1's bits.
#include <cstdint>

#include "platform/backend.h"
#include "platform/kit.h"

namespace {

struct KeyBit {
  int key;
  uint32_t bit;
};

// Two keys may share one pad bit, as each arrow key and its numpad key do; the order of entries
// does not matter, since the bits are ORed together.
constexpr KeyBit kKeyboardPad[] = {
    {KEY_DOWN, PAD_DOWN},    {KEY_NUMPAD2, PAD_DOWN},    {KEY_LEFT, PAD_LEFT},
    {KEY_NUMPAD4, PAD_LEFT}, {KEY_RIGHT, PAD_RIGHT},     {KEY_NUMPAD6, PAD_RIGHT},
    {KEY_UP, PAD_UP},        {KEY_NUMPAD8, PAD_UP},      {KEY_Z, PAD_BUTTON_1},
    {KEY_X, PAD_BUTTON_2},   {KEY_C, PAD_BUTTON_3},      {KEY_A, PAD_BUTTON_4},
    {KEY_S, PAD_BUTTON_5},   {KEY_D, PAD_BUTTON_6},      {KEY_Q, PAD_BUTTON_7},
    {KEY_W, PAD_BUTTON_8},   {KEY_ESCAPE, PAD_BUTTON_9}, {KEY_SPACE, PAD_BUTTON_10},
};

// Holding Up and Numpad 8 together still sets PAD_UP just once.
uint32_t KeyboardBits(const kit::Backend& backend) {
  uint32_t bits = 0;
  for (const KeyBit& entry : kKeyboardPad)
    if (backend.KeyDown(entry.key)) bits |= entry.bit;
  return bits;
}

}  // namespace

// Source 2 reads backend joypad index 1, so sources 2 to 4 map to indices 1 to 3, while the
// keyboard source reads index 0; with no backend, every source reads 0.
int ReadPadState(int source) {
  const kit::Backend* backend = kit::ActiveBackend();
  if (backend == nullptr) return 0;
  if (source == PAD_SOURCE_KEYBOARD_AND_PAD1)
    return static_cast<int>(backend->JoypadBits(0) | KeyboardBits(*backend));
  if (source >= 2 && source <= 4) return static_cast<int>(backend->JoypadBits(source - 1));
  return 0;
}

// Codes outside 0..255 are refused before the backend is asked, so it only sees codes below
// KEY_CODE_COUNT.
int IsKeyDown(int key) {
  const kit::Backend* backend = kit::ActiveBackend();
  if (backend == nullptr || key < 0 || key >= KEY_CODE_COUNT) return 0;
  return backend->KeyDown(key) ? 1 : 0;
}

int CountJoypads() {
  const kit::Backend* backend = kit::ActiveBackend();
  return backend == nullptr ? 0 : backend->JoypadCount();
}
