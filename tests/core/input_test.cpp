/*
 * Tests how pad, keyboard and CPU input become held-frame counters, indexed by slot and, for
 * buttons, as g_HeldButton[button][slot]. PollPadInput reads one source into one slot, and
 * ApplyCpuInput drives a slot from the g_CpuPress countdowns. A counter counts consecutive frames
 * held, falls to 0 on release and stops at INT32_MAX. The keyboard reaches only slot 0, and
 * g_KeyConfig masks pick which pad bits count as each button.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "support/game_fixture.h"

namespace {

class InputTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartKitForTest();
  }

  // One frame of polling: each slot reads the source SLOT_PAD_SOURCES gives it.
  static void PollAll() {
    for (int slot = 0; slot < INPUT_SLOTS; ++slot) PollPadInput(SLOT_PAD_SOURCES[slot], slot);
  }
};

// Three held frames give 1, 2, 3; one release drops to 0 at once, and pressing again restarts at
// 1.
TEST_F(InputTest, HeldFramesCountUpAndDropOnRelease) {
  std::vector<int32_t> seen;
  for (const bool held : {true, true, true, false, true}) {
    kit::headless::SetKeyDown(KEY_Z, held);
    PollAll();
    seen.push_back(g_HeldButton[0][0]);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 0, 1}));
}

TEST_F(InputTest, EachInputReachesItsCounter) {
  struct Case {
    int key;
    const int32_t* counter;
  };
  const Case cases[] = {
      {KEY_DOWN, &g_HeldDown[0]},   {KEY_LEFT, &g_HeldLeft[0]},    {KEY_RIGHT, &g_HeldRight[0]},
      {KEY_UP, &g_HeldUp[0]},       {KEY_NUMPAD2, &g_HeldDown[0]}, {KEY_NUMPAD8, &g_HeldUp[0]},
      {KEY_Z, &g_HeldButton[0][0]}, {KEY_X, &g_HeldButton[1][0]},  {KEY_C, &g_HeldButton[2][0]},
      {KEY_A, &g_HeldButton[3][0]}, {KEY_S, &g_HeldButton[4][0]},
  };
  // Each case resets first, so the total below is exactly 1 only if this key moved one counter;
  // numpad 2 and 8 share the counters of down and up.
  for (const Case& c : cases) {
    ResetInputState();
    kit::headless::SetKeyDown(c.key, true);
    PollAll();
    kit::headless::SetKeyDown(c.key, false);
    EXPECT_EQ(*c.counter, 1) << "key " << c.key;
    int32_t total = 0;
    for (int s = 0; s < INPUT_SLOTS; ++s) {
      total += g_HeldDown[s] + g_HeldLeft[s] + g_HeldRight[s] + g_HeldUp[s];
      for (int b = 0; b < GAME_BUTTONS; ++b) total += g_HeldButton[b][s];
    }
    EXPECT_EQ(total, 1) << "key " << c.key << " moved more than its own counter";
  }
}

TEST_F(InputTest, KeyboardDrivesSlotZeroOnlyJoypadsTheirSlots) {
  kit::headless::SetKeyDown(KEY_LEFT, true);
  PollAll();
  EXPECT_EQ(g_HeldLeft[0], 1);
  EXPECT_EQ(g_HeldLeft[1] + g_HeldLeft[2] + g_HeldLeft[3], 0);

  kit::headless::SetKeyDown(KEY_LEFT, false);
  for (int pad = 0; pad < 4; ++pad) kit::headless::SetJoypadBits(pad, PAD_LEFT | PAD_BUTTON_2);
  PollAll();
  for (int slot = 0; slot < INPUT_SLOTS; ++slot) {
    // Slot 0 reads 2 because its left counter already stood at 1 from the keyboard and pad 0 kept
    // it held; the other slots start from their pads.
    EXPECT_EQ(g_HeldLeft[slot], slot == 0 ? 2 : 1) << slot;
    EXPECT_EQ(g_HeldButton[1][slot], 1) << slot;
  }
}

// g_KeyConfig[slot][button] is a mask of pad bits, and any one of them held presses the button, as
// the PAD_BUTTON_10 and PAD_BUTTON_1 cases show.
TEST_F(InputTest, KeyConfigMasksChooseThePadBits) {
  // Slot 1's button 1 on pad buttons 1 and 10; button 2 on a direction.
  g_KeyConfig[1][0] = PAD_BUTTON_1 | PAD_BUTTON_10;
  g_KeyConfig[1][1] = PAD_DOWN;
  struct Case {
    uint32_t bits;
    int32_t button1, button2;
  };
  const Case cases[] = {
      {PAD_BUTTON_10, 1, 0},
      {PAD_BUTTON_1, 1, 0},
      {PAD_DOWN, 0, 1},
      {PAD_BUTTON_2, 0, 0},
  };
  for (const Case& c : cases) {
    ResetInputState();
    // The masks are written again after each reset so every case sees the same configuration.
    g_KeyConfig[1][0] = PAD_BUTTON_1 | PAD_BUTTON_10;
    g_KeyConfig[1][1] = PAD_DOWN;
    kit::headless::SetJoypadBits(1, c.bits);
    PollPadInput(2, 1);
    EXPECT_EQ(g_HeldButton[0][1], c.button1) << c.bits;
    EXPECT_EQ(g_HeldButton[1][1], c.button2) << c.bits;
  }
}

TEST_F(InputTest, HeldCounterStopsAtTheLargestValue) {
  kit::headless::SetKeyDown(KEY_UP, true);
  g_HeldUp[0] = INT32_MAX - 1;
  PollAll();
  EXPECT_EQ(g_HeldUp[0], INT32_MAX);
  PollAll();
  EXPECT_EQ(g_HeldUp[0], INT32_MAX);
}

TEST_F(InputTest, CpuCountdownsHoldForTheirFrames) {
  struct Case {
    int32_t countdown;
    std::vector<int32_t> counters;
  };
  const Case cases[] = {
      {0, {0, 0}},
      {1, {1, 0, 0}},
      {3, {1, 2, 3, 0}},
      // A negative countdown counts as released.
      {-1, {0, 0}},
      {INT32_MIN, {0, 0}},
  };
  for (const Case& c : cases) {
    ResetInputState();
    // A countdown of n gives counters 1 to n and then 0, so 3 yields {1, 2, 3, 0}; zero or below
    // gives 0 at once.
    g_CpuPressButton[4][2] = c.countdown;
    g_CpuPressRight[2] = c.countdown;
    std::vector<int32_t> buttons;
    std::vector<int32_t> rights;
    for (size_t i = 0; i < c.counters.size(); ++i) {
      ApplyCpuInput(2);
      buttons.push_back(g_HeldButton[4][2]);
      rights.push_back(g_HeldRight[2]);
    }
    EXPECT_EQ(buttons, c.counters) << c.countdown;
    EXPECT_EQ(rights, c.counters) << c.countdown;
    // Only slot 2 may change, because ApplyCpuInput touches just the slot it is given.
    EXPECT_EQ(g_HeldButton[4][0] + g_HeldButton[4][1] + g_HeldButton[4][3], 0);
  }
}

TEST_F(InputTest, SlotLeavingTheCpuKeepsItsCountersUntilPolled) {
  g_CpuPressButton[0][3] = 5;
  ApplyCpuInput(3);
  ApplyCpuInput(3);
  ASSERT_EQ(g_HeldButton[0][3], 2);
  kit::headless::SetJoypadBits(3, PAD_BUTTON_1);
  PollPadInput(4, 3);
  // The count goes on from the CPU's 2 to 3, so switching a slot to pad polling does not reset its
  // counters; only a released poll brings them to 0.
  EXPECT_EQ(g_HeldButton[0][3], 3);
  kit::headless::SetJoypadBits(3, 0);
  PollPadInput(4, 3);
  EXPECT_EQ(g_HeldButton[0][3], 0);
}

}  // namespace
