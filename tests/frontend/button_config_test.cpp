// The button settings, driven as the main loop drives them: the pads and
// the keyboard read into the input counters through the key configuration
// in force, and the same pads read raw by the screen.
#include "frontend/button_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/glyph_text.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/shift_jis.h"
#include "frontend/options.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "screens_kit.h"

namespace {

class ButtonConfig : public ScreensKit {
 protected:
  void SetUp() override {
    ScreensKit::SetUp();
    for (int32_t& cursor : g_ButtonConfigCursor) cursor = 0;
    g_OptionsCursor = OPTIONS_ROW_BUTTON_CONFIG;
    Enter(SCENE_BUTTON_CONFIG, 90);
  }
  // One frame with joypad `pad` (0-3) holding these bits and the others up.
  void PadHolds(int pad, uint32_t bits) {
    for (int other = 0; other < 4; ++other)
      kit::headless::SetJoypadBits(other, other == pad ? bits : 0);
    PadFrame();
  }
  void AllUp() { PadHolds(0, 0); }
};

TEST_F(ButtonConfig, TheHighestHeldPadButtonWinsTheRow) {
  PadHolds(0, PAD_BUTTON_3 | PAD_BUTTON_5);
  EXPECT_EQ(g_KeyConfig[0][0], PAD_BUTTON_5);
  // Held on: written again every frame, with no confirmation.
  PadHolds(0, PAD_BUTTON_8 | PAD_BUTTON_1);
  EXPECT_EQ(g_KeyConfig[0][0], PAD_BUTTON_8);
  EXPECT_EQ(g_KeyConfig[0][1], KEY_CONFIG_DEFAULTS[1]);
}

TEST_F(ButtonConfig, MovingOverRowsWhileHoldingReassignsThemOnTheWay) {
  const uint32_t six = PAD_BUTTON_6;
  PadHolds(1, six);
  PadHolds(1, six | PAD_DOWN);
  PadHolds(1, six);
  PadHolds(1, six | PAD_DOWN);
  EXPECT_EQ(g_ButtonConfigCursor[1], 2);
  for (int32_t row = 0; row <= 2; ++row) EXPECT_EQ(g_KeyConfig[1][row], PAD_BUTTON_6) << row;
  EXPECT_EQ(g_KeyConfig[1][3], KEY_CONFIG_DEFAULTS[3]);
}

TEST_F(ButtonConfig, DirectionsAndButtonsNineAndTenAreNeverAssigned) {
  PadHolds(2, PAD_DOWN | PAD_LEFT | PAD_RIGHT | PAD_UP | PAD_BUTTON_9 | PAD_BUTTON_10);
  kit::headless::SetKeyDown(KEY_ESCAPE, true);
  PadHolds(0, 0);
  for (int32_t slot = 0; slot < INPUT_SLOTS; ++slot) {
    for (int32_t b = 0; b < GAME_BUTTONS; ++b) {
      EXPECT_EQ(g_KeyConfig[slot][b], KEY_CONFIG_DEFAULTS[b]) << slot << " " << b;
    }
  }
}

TEST_F(ButtonConfig, EachColumnAnswersOnlyToItsOwnPadAndTheKeyboardOnlyToSlotZero) {
  // The cursor moves first, so the row it lands on takes the button.
  PadHolds(3, PAD_BUTTON_7 | PAD_DOWN);
  EXPECT_EQ(g_ButtonConfigCursor[3], 1);
  EXPECT_EQ(g_KeyConfig[3][0], PAD_BUTTON_1);
  EXPECT_EQ(g_KeyConfig[3][1], PAD_BUTTON_7);
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(g_KeyConfig[slot][0], PAD_BUTTON_1) << slot;
    EXPECT_EQ(g_ButtonConfigCursor[slot], 0) << slot;
  }
  AllUp();
  kit::headless::SetKeyDown(KEY_C, true);  // pad button 3 on the keyboard
  AllUp();
  EXPECT_EQ(g_KeyConfig[0][0], PAD_BUTTON_3);
  EXPECT_EQ(g_KeyConfig[1][0], PAD_BUTTON_1);
}

TEST_F(ButtonConfig, CursorsWrapBothWays) {
  PadHolds(0, PAD_UP);
  EXPECT_EQ(g_ButtonConfigCursor[0], BUTTON_CONFIG_ROW_BACK);
  AllUp();
  PadHolds(0, PAD_DOWN);
  EXPECT_EQ(g_ButtonConfigCursor[0], 0);
}

// The Back row takes the slot's game button 1 as it is configured now:
// after game button 1 moves to pad button 7, pad button 1 no longer leaves.
TEST_F(ButtonConfig, BackIsLeftWithTheSlotsCurrentButtonOneAndSavesTheKeys) {
  PadHolds(1, PAD_BUTTON_7);
  AllUp();
  PadHolds(1, PAD_UP);
  AllUp();
  ASSERT_EQ(g_ButtonConfigCursor[1], BUTTON_CONFIG_ROW_BACK);
  PadHolds(1, PAD_BUTTON_1);
  EXPECT_EQ(g_SceneId, SCENE_BUTTON_CONFIG);
  AllUp();
  const int32_t clock = g_SceneClock;
  PadHolds(1, PAD_BUTTON_7);
  EXPECT_EQ(g_SceneId, SCENE_OPTIONS);
  EXPECT_EQ(g_SceneClock, clock + 1);
  EXPECT_TRUE(captured);
  EXPECT_EQ(g_OptionsCursor, OPTIONS_ROW_BUTTON_CONFIG);
  const std::string saved = ReadFile("Data/key.inf");
  ASSERT_EQ(saved.size(), 80u);
  EXPECT_EQ(std::memcmp(saved.data(), g_KeyConfig, 80), 0);
  EXPECT_EQ(g_KeyConfig[1][0], PAD_BUTTON_7);
}

TEST_F(ButtonConfig, MasksWithoutADigitStillShowADefinedText) {
  constexpr auto kFive = ToShiftJis("５");
  constexpr auto kNine = ToShiftJis("９");
  constexpr auto kUnknown = ToShiftJis("？");
  EXPECT_STREQ(PadButtonText(PAD_BUTTON_5), kFive.c_str());
  EXPECT_STREQ(PadButtonText(PAD_BUTTON_9), kNine.c_str());
  for (const int32_t mask : {0, 0x30, PAD_BUTTON_10, PAD_DOWN, -1, 0x40000000}) {
    EXPECT_STREQ(PadButtonText(mask), kUnknown.c_str()) << mask;
  }
  LoadGlyphSheets(999);
  g_KeyConfig[2][4] = 0x30;
  g_KeyConfig[3][0] = -1;
  ClearDrawTarget();
  AllUp();
  // Both rows still show their labels.
  EXPECT_TRUE(AnyLit(354, 352, 354 + 72, 376));
  EXPECT_TRUE(AnyLit(504, 160, 504 + 72, 184));
}

}  // namespace
