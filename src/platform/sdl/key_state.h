// The held state of the kit's keys, taken from key events. A tap whose
// press and release arrive between two pumps still reads as held until the
// next pump, so the game sees every press at least once.
#pragma once

#include <array>

#include "platform/kit.h"

namespace kit {

class KeyState {
 public:
  // Applies the releases held back from the last pump.
  void BeginPump() {
    for (int key = 0; key < KEY_CODE_COUNT; ++key) {
      if (releaseLater_[key]) down_[key] = false;
    }
    pressedThisPump_.fill(false);
    releaseLater_.fill(false);
  }
  void Press(int key) {
    if (!Valid(key)) return;
    down_[key] = true;
    pressedThisPump_[key] = true;
    releaseLater_[key] = false;
  }
  void Release(int key) {
    if (!Valid(key)) return;
    if (pressedThisPump_[key]) {
      releaseLater_[key] = true;
    } else {
      down_[key] = false;
    }
  }
  void ReleaseAll() {
    down_.fill(false);
    pressedThisPump_.fill(false);
    releaseLater_.fill(false);
  }
  bool Down(int key) const { return Valid(key) && down_[key]; }

 private:
  static bool Valid(int key) { return key > 0 && key < KEY_CODE_COUNT; }

  std::array<bool, KEY_CODE_COUNT> down_{};
  std::array<bool, KEY_CODE_COUNT> pressedThisPump_{};
  std::array<bool, KEY_CODE_COUNT> releaseLater_{};
};

}  // namespace kit
