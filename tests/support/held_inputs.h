// The input counters as the scenes read them, set by hand: a test lists the
// inputs held in a frame and every other input is up.
#pragma once

#include <cstdint>
#include <initializer_list>

enum MenuInput : int32_t {
  IN_DOWN,
  IN_LEFT,
  IN_RIGHT,
  IN_UP,
  IN_B1,
  IN_B2,
  IN_B3,
  IN_B4,
  IN_B5,
};

// An input of a slot held for `count` frames (1: pressed in this frame).
struct Held {
  int32_t slot;
  MenuInput input;
  int32_t count = 1;
};

// Sets the input counters: these inputs held, every other input up.
void HoldOnly(std::initializer_list<Held> held);
