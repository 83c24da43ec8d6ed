/*
 * Writes the per-slot held counters directly, clearing all four slots before setting the listed
 * inputs.
 */
#include "held_inputs.h"

#include "core/input.h"

namespace {

int32_t& Counter(const Held& held) {
  switch (held.input) {
    case IN_DOWN:
      return g_HeldDown[held.slot];
    case IN_LEFT:
      return g_HeldLeft[held.slot];
    case IN_RIGHT:
      return g_HeldRight[held.slot];
    case IN_UP:
      return g_HeldUp[held.slot];
    default:
      // Buttons from IN_B1 up index g_HeldButton by their offset: IN_B3 is row 2.
      return g_HeldButton[held.input - IN_B1][held.slot];
  }
}

}  // namespace

void HoldOnly(std::initializer_list<Held> held) {
  for (int32_t slot = 0; slot < 4; ++slot) {
    g_HeldDown[slot] = g_HeldLeft[slot] = g_HeldRight[slot] = g_HeldUp[slot] = 0;
    for (auto& button : g_HeldButton) button[slot] = 0;
  }
  // A repeated input keeps its last count.
  for (const Held& input : held) Counter(input) = input.count;
}
