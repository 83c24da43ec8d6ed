/*
 * Checks how held keys and joypad bits become pad state through the headless backend, whose keys
 * and joypads the tests set directly. Source one ORs the keyboard's bits with joypad 0; sources
 * two to four read joypads 1 to 3 alone; every other source value reads 0. Key codes 0 to 255 can
 * be held.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "support/headless_kit.h"

namespace {

using kit::headless::SetJoypadBits;
using kit::headless::SetKeyDown;

class PadInput : public testsupport::HeadlessKit {};

// Each key is held alone, all four sources are read, and the key is released before the next case;
// F1 and F5 map to no pad bit, so source one reads 0 for them.
TEST_F(PadInput, EachKeyboardKeyGivesItsPadBitOnSourceOneOnly) {
  struct Case {
    int key;
    int bit;
  };
  const Case cases[] = {
      {KEY_DOWN, PAD_DOWN},
      {KEY_NUMPAD2, PAD_DOWN},
      {KEY_LEFT, PAD_LEFT},
      {KEY_NUMPAD4, PAD_LEFT},
      {KEY_RIGHT, PAD_RIGHT},
      {KEY_NUMPAD6, PAD_RIGHT},
      {KEY_UP, PAD_UP},
      {KEY_NUMPAD8, PAD_UP},
      {KEY_Z, PAD_BUTTON_1},
      {KEY_X, PAD_BUTTON_2},
      {KEY_C, PAD_BUTTON_3},
      {KEY_A, PAD_BUTTON_4},
      {KEY_S, PAD_BUTTON_5},
      {KEY_D, PAD_BUTTON_6},
      {KEY_Q, PAD_BUTTON_7},
      {KEY_W, PAD_BUTTON_8},
      {KEY_ESCAPE, PAD_BUTTON_9},
      {KEY_SPACE, PAD_BUTTON_10},
      {KEY_F1, 0},
      {KEY_F5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetKeyDown(c.key, true);
    EXPECT_EQ(ReadPadState(PAD_SOURCE_KEYBOARD_AND_PAD1), c.bit);
    for (int source : {2, 3, 4}) EXPECT_EQ(ReadPadState(source), 0);
    SetKeyDown(c.key, false);
  }
}

TEST_F(PadInput, SourcesReadTheirJoypadAndOnlyPadOneMergesTheKeyboard) {
  SetJoypadBits(0, PAD_UP | PAD_BUTTON_3);
  SetJoypadBits(1, PAD_LEFT);
  SetJoypadBits(2, PAD_BUTTON_10);
  SetJoypadBits(3, PAD_DOWN | PAD_BUTTON_1);
  SetKeyDown(KEY_RIGHT, true);
  SetKeyDown(KEY_C, true);  // the same bit as the joypad: merged, not added
  EXPECT_EQ(ReadPadState(PAD_SOURCE_KEYBOARD_AND_PAD1), PAD_UP | PAD_RIGHT | PAD_BUTTON_3);
  EXPECT_EQ(ReadPadState(2), PAD_LEFT);
  EXPECT_EQ(ReadPadState(3), PAD_BUTTON_10);
  EXPECT_EQ(ReadPadState(4), PAD_DOWN | PAD_BUTTON_1);
  // Source numbers outside 1 to 4 read 0, whether zero, negative, just past the range or with high
  // bits set.
  for (int other : {0, 1, 5, 0x1000, 0x1002, -1}) EXPECT_EQ(ReadPadState(other), 0) << other;
  EXPECT_EQ(CountJoypads(), 4);
  // Clearing joypad 1's bits drops the count from 4 to 3, so a joypad reporting no bits is not
  // counted here.
  SetJoypadBits(1, 0);
  EXPECT_EQ(CountJoypads(), 3);
}

TEST_F(PadInput, IsKeyDownReadsHeldKeysAndRefusesOutOfRangeCodes) {
  SetKeyDown(KEY_F5, true);
  SetKeyDown(0, true);
  SetKeyDown(255, true);
  EXPECT_EQ(IsKeyDown(KEY_F5), 1);
  EXPECT_EQ(IsKeyDown(KEY_F1), 0);
  EXPECT_EQ(IsKeyDown(0), 1);
  EXPECT_EQ(IsKeyDown(255), 1);
  // Codes outside 0 to 255 read 0 rather than indexing past the key table.
  for (int outside : {-1, 256, 0x1001, INT32_MIN}) EXPECT_EQ(IsKeyDown(outside), 0) << outside;
  kit::headless::ReleaseAllKeys();
  EXPECT_EQ(IsKeyDown(KEY_F5), 0);
}

}  // namespace
