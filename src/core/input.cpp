/*
 * Keeps, for each of four input slots, a frame counter for each of four directions and five game
 * buttons: 0 while released, then 1, 2, 3 and so on for each frame it stays held. PollPadInput
 * fills a slot's counters from a pad source's bit state, mapping buttons through the slot's
 * g_KeyConfig. ApplyCpuInput fills them from the CPU press countdowns instead. Both go through
 * CountHeld, so a counter stops at INT32_MAX. ResetInputState zeroes everything and restores the
 * default key mapping.
 */
#include "core/input.h"

#include <cstdint>

#include "platform/kit.h"

int32_t g_HeldDown[INPUT_SLOTS];
int32_t g_HeldLeft[INPUT_SLOTS];
int32_t g_HeldRight[INPUT_SLOTS];
int32_t g_HeldUp[INPUT_SLOTS];
// Indexed [button][slot], the reverse of g_KeyConfig's [slot][button].
int32_t g_HeldButton[GAME_BUTTONS][INPUT_SLOTS];

int32_t g_CpuPressDown[INPUT_SLOTS];
int32_t g_CpuPressLeft[INPUT_SLOTS];
int32_t g_CpuPressRight[INPUT_SLOTS];
int32_t g_CpuPressUp[INPUT_SLOTS];
int32_t g_CpuPressButton[GAME_BUTTONS][INPUT_SLOTS];

// Each row equals KEY_CONFIG_DEFAULTS, which ResetInputState copies back, so the two stay in step.
int32_t g_KeyConfig[INPUT_SLOTS][GAME_BUTTONS] = {
    {0x10, 0x20, 0x40, 0x80, 0x100},
    {0x10, 0x20, 0x40, 0x80, 0x100},
    {0x10, 0x20, 0x40, 0x80, 0x100},
    {0x10, 0x20, 0x40, 0x80, 0x100},
};

namespace {

// Held from 0 gives 1, 2, 3 on successive frames; one released frame puts it back to 0.
void CountHeld(int32_t& counter, bool held) {
  // A button held for years stops counting instead of overflowing.
  if (!held) {
    counter = 0;
  } else if (counter < INT32_MAX) {
    counter += 1;
  }
}

// A countdown of n holds the input for the next n frames.
void CountDownPress(int32_t& counter, int32_t& countdown) {
  // A negative countdown counts as released, never as a press of 2^31 frames.
  const bool held = countdown > 0;
  // A countdown of 3 gives counter values 1, 2, 3 as it drops to 0, then a released frame resets
  // the counter.
  CountHeld(counter, held);
  if (held) countdown -= 1;
}

}  // namespace

void PollPadInput(int32_t source, int32_t slot) {
  const int32_t state = ReadPadState(source);
  CountHeld(g_HeldDown[slot], (state & PAD_DOWN) != 0);
  CountHeld(g_HeldUp[slot], (state & PAD_UP) != 0);
  CountHeld(g_HeldLeft[slot], (state & PAD_LEFT) != 0);
  CountHeld(g_HeldRight[slot], (state & PAD_RIGHT) != 0);
  for (int b = 0; b < GAME_BUTTONS; ++b) {
    // Two game buttons mapped to the same pad bit both count as held.
    CountHeld(g_HeldButton[b][slot], (state & g_KeyConfig[slot][b]) != 0);
  }
}

void ApplyCpuInput(int32_t slot) {
  CountDownPress(g_HeldDown[slot], g_CpuPressDown[slot]);
  CountDownPress(g_HeldUp[slot], g_CpuPressUp[slot]);
  CountDownPress(g_HeldLeft[slot], g_CpuPressLeft[slot]);
  CountDownPress(g_HeldRight[slot], g_CpuPressRight[slot]);
  for (int b = 0; b < GAME_BUTTONS; ++b) {
    CountDownPress(g_HeldButton[b][slot], g_CpuPressButton[b][slot]);
  }
}

void ResetInputState() {
  for (int slot = 0; slot < INPUT_SLOTS; ++slot) {
    g_HeldDown[slot] = g_HeldLeft[slot] = g_HeldRight[slot] = g_HeldUp[slot] = 0;
    g_CpuPressDown[slot] = g_CpuPressLeft[slot] = g_CpuPressRight[slot] = g_CpuPressUp[slot] = 0;
    for (int b = 0; b < GAME_BUTTONS; ++b) {
      g_HeldButton[b][slot] = 0;
      g_CpuPressButton[b][slot] = 0;
      g_KeyConfig[slot][b] = KEY_CONFIG_DEFAULTS[b];
    }
  }
}
