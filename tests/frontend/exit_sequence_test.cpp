// The exit sequence: the title's last picture added onto black and fading,
// everything freed two frames before the quit, and the quit at clock 120
// whatever is held.
#include "frontend/exit_sequence.h"

#include <gtest/gtest.h>

#include "core/loop_state.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "screens_kit.h"

namespace {

constexpr uint32_t kTitleColour = 0x8040C0;

class ExitSequence : public ScreensKit {
 protected:
  void SetUp() override {
    ScreensKit::SetUp();
    g_QuitRequested = 0;
    g_ScreenCapture = CreateBlankImage(640, 480);
    SetDrawTarget(g_ScreenCapture);
    DrawRectangle(0, 0, 640, 480, PackScreenColor(0x80, 0x40, 0xC0), 1);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    // The title switched without drawing the fade: it starts full here.
    g_TransitionFade = TRANSITION_FADE_FRAMES;
    Enter(SCENE_EXIT, 1);
  }
  void TearDown() override {
    g_QuitRequested = 0;
    ScreensKit::TearDown();
  }
  // A frame on the cleared screen, as the main loop gives it.
  void ClearedFrame(std::initializer_list<Held> held = {}) {
    ClearDrawTarget();
    Frame(held);
  }
};

TEST_F(ExitSequence, TheLastPictureFadesOutOverThirtyFrames) {
  ClearedFrame();
  EXPECT_EQ(ScreenAt(320, 240), kTitleColour);
  EXPECT_EQ(ScreenAt(5, 5), kTitleColour);
  // Full strength while the fade is 20 or more (t 11).
  for (int32_t t = 2; t <= 11; ++t) ClearedFrame();
  EXPECT_EQ(ScreenAt(320, 240), kTitleColour);
  ClearedFrame();
  EXPECT_NE(ScreenAt(320, 240), kTitleColour);
  for (int32_t t = 13; t <= 30; ++t) ClearedFrame();
  // The last frame of the fade: amount 12.
  EXPECT_EQ(ScreenAt(320, 240), 0x060309u);
  ClearedFrame();
  EXPECT_EQ(g_TransitionFade, 0);
  EXPECT_FALSE(AnyLit(0, 0, 640, 480));
}

TEST_F(ExitSequence, WithoutACaptureTheWholeSequenceIsBlack) {
  g_TransitionFade = 0;
  for (int32_t t = 1; t <= 40; ++t) {
    ClearedFrame();
    ASSERT_FALSE(AnyLit(0, 0, 640, 480)) << t;
  }
}

TEST_F(ExitSequence, FreesEverythingAtClock118AndQuitsAt120WhateverIsHeld) {
  const int32_t sound = LoadSoundFile("Resource\\SE\\select.wav");
  ASSERT_EQ(PlaySoundHandle(sound, 1, 1), 0);
  Enter(SCENE_EXIT, 117);
  ClearedFrame({{0, IN_B1}, {1, IN_B2}});
  EXPECT_NE(kit::FindImage(g_ScreenCapture), nullptr);
  ClearedFrame({{0, IN_B1, 2}});
  EXPECT_EQ(kit::FindImage(g_ScreenCapture), nullptr);
  EXPECT_EQ(PlaySoundHandle(sound, 1, 1), -1);
  EXPECT_EQ(g_QuitRequested, 0);
  ClearedFrame({{0, IN_UP}});
  EXPECT_EQ(g_QuitRequested, 0);
  ClearedFrame();
  EXPECT_EQ(g_QuitRequested, 1);
  EXPECT_EQ(g_SceneId, SCENE_EXIT);
}

}  // namespace
