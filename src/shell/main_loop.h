// The program and its frame loop: start-up, one scene function per frame,
// the scene-change protocol with its cross-fade capture, pause, the
// frames-per-second number, and shutdown.
#pragma once

#include <cstdint>

#include "core/loop_state.h"

constexpr double FRAME_PERIOD_US = 16666.666666666668;
constexpr int SLOW_MOTION_WAIT_MS = 51;

extern int32_t g_FramesPerSecond;
extern int32_t g_FpsFrameCount;
extern uint32_t g_FpsLastPublishMs;
extern int32_t g_PauseCount;
extern int32_t g_PauseKeyHeld;
extern int64_t g_FrameStartUs;

// The program: start-up, the loop, shutdown. 0 after a normal shutdown, -1
// when the kit cannot start.
int WinMain();

// WinMain's pieces, in the order it runs them, for the headless runner and
// the tests.
enum class StartOutcome {
  kKitFailed,  // the kit did not start: WinMain returns -1, no shutdown
  kQuit,       // Escape held at start-up: straight to shutdown
  kRunLoop,
};
StartOutcome StartGame();
// One frame of the loop. False when the window has closed or Escape is held;
// the caller also ends the loop when g_QuitRequested is set.
bool RunFrame();
// Stops the music, frees everything and shuts the kit down; returns 0.
int ShutdownGame();

// Counts one frame and returns the count published for the last second.
int32_t CountFramesPerSecond();
// Polls F5 and returns the number of presses so far; odd means paused.
int32_t PollPauseKey();

// Back to the state at program start, the loop state included.
void ResetMainLoopState();
