/*
 * Runs the game from start-up to shutdown. StartGame configures the kit from the settings files
 * before StartKit and finishes the setup after it. RunFrame times one frame: it takes input from
 * pads or CPU players, runs the current scene, draws the frame rate, holds while paused, then
 * presents and waits out the frame period. ShutdownGame frees images and sounds and stops the kit.
 * The globals here carry the frame-rate count, the pause state and the frame's start time from
 * frame to frame, and ResetMainLoopState sets them back to zero.
 */
#include "shell/main_loop.h"

#include "battle/cpu_opponent.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"
#include "shell/scenes.h"

int32_t g_FramesPerSecond;
int32_t g_FpsFrameCount;
uint32_t g_FpsLastPublishMs;
int32_t g_PauseCount;
int32_t g_PauseKeyHeld;
int64_t g_FrameStartUs;

namespace {

constexpr int kWindowIconResource = 114;
constexpr uint32_t kFpsPublishPeriodMs = 1000;
constexpr int32_t kFpsX = 320;
constexpr int32_t kFpsY = 465;

// The display settings are tested as 0 or not, so a damaged file still asks
// the kit for one of its two choices.
void RequestScreen() {
  SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, g_DisplayConfig.use16BitColour != 0 ? 16 : 32, -1);
  ChangeWindowMode(g_DisplayConfig.windowed != 0 ? 1 : 0);
  SetWindowTitle("Korvanth");
  SetCursorVisible(0);
}

void SetUpStartedKit() {
  // A noVsync of 0 turns vsync waiting on; any other value turns it off.
  SetVsyncWait(g_DisplayConfig.noVsync == 0 ? 1 : 0);
  SetAcceleratedPrimitives(1);
  PackScreenColor(255, 255, 255);
  SetCursorVisible(0);
}

void FillInputCounters() {
  for (int32_t p = 0; p < PLAYER_SLOTS; ++p) {
    // A CPU-controlled slot gets its input from the CPU player's thinking; any other slot reads
    // its pad source.
    if (g_CpuControlled[p] != 0) {
      ThinkCpuPlayer(g_Players[p], p);
      ApplyCpuInput(p);
    } else {
      PollPadInput(SLOT_PAD_SOURCES[p], p);
    }
  }
}

void DrawFramesPerSecond() {
  SetBlendMode(BLEND_NONE, 255);
  DrawNumber(kFpsX, kFpsY, CountFramesPerSecond(), true);
}

// Nothing is drawn, presented or counted while paused; the frame in progress
// resumes where it stopped.
void WaitWhilePaused() {
  int32_t count = PollPauseKey();
  // An odd press count means paused. Each new F5 press adds one, so the wait ends on the next
  // press or when the window closes.
  while ((count & 1) != 0) {
    if (PumpWindowMessages() == -1) break;
    // A short sleep per poll keeps the pause from spinning a core.
    SleepMilliseconds(1);
    count = PollPauseKey();
  }
}

void PresentAndWaitOutFrame(const FrameEnd& end) {
  if (end.present) PresentFrame();
  SleepMilliseconds(0);
  // Sleeps most of the frame and spins only its last moments.
  WaitForFrameDeadline(g_FrameStartUs, FRAME_PERIOD_US);
  // Slow motion adds a fixed 51 ms on top of the frame period.
  if (end.slowMotion) WaitMilliseconds(SLOW_MOTION_WAIT_MS);
}

}  // namespace

StartOutcome StartGame() {
  SetImagesInVideoMemory(0);
  SetWindowIconResource(kWindowIconResource);
  SetGameConfigDefaults();
  ReadSettingsFiles();
  RequestScreen();
  if (StartKit() == -1) return StartOutcome::kKitFailed;
  SetUpStartedKit();
  LoadGameResources(RESOURCE_SET_MENU);
  SetDefaultFontSize(16);
  SetDefaultFontThickness(6);
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  g_ScreenCapture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
  LoadDigitStrips();
  PrepareMusicFolder("Resource\\Bgm");
  PlayFileAsSound("Resource\\Bgm\\00.bgm", PLAY_LOOP);
  StopFileSound();
  // Escape held through start-up skips the loop but still goes through shutdown.
  if (IsKeyDown(KEY_ESCAPE)) return StartOutcome::kQuit;
  g_SceneId = SCENE_OPENING_LOGO;
  return StartOutcome::kRunLoop;
}

bool RunFrame() {
  g_FrameStartUs = GetMicrosecondCount(0);
  ClearDrawTarget();
  FillInputCounters();
  RunScene(g_SceneId);
  DrawFramesPerSecond();
  WaitWhilePaused();
  PresentAndWaitOutFrame(EndFrame());
  if (PumpWindowMessages() == -1) return false;
  return !IsKeyDown(KEY_ESCAPE);
}

int ShutdownGame() {
  StopMusicFile();
  DeleteAllImages(0);
  DeleteAllSounds(0);
  ReleaseAllMaskData();
  ShutdownKit();
  return 0;
}

int WinMain() {
  const StartOutcome start = StartGame();
  if (start == StartOutcome::kKitFailed) return -1;
  if (start == StartOutcome::kRunLoop) {
    while (g_QuitRequested == 0 && RunFrame()) {
    }
  }
  return ShutdownGame();
}

int32_t CountFramesPerSecond() {
  CountUp(g_FpsFrameCount);
  // Compared as a difference, so the tick wrapping after 49.7 days changes
  // nothing.
  if (GetMillisecondTick() - g_FpsLastPublishMs >= kFpsPublishPeriodMs) {
    g_FramesPerSecond = g_FpsFrameCount;
    g_FpsFrameCount = 0;
    g_FpsLastPublishMs = GetMillisecondTick();
  }
  return g_FramesPerSecond;
}

int32_t PollPauseKey() {
  if (IsKeyDown(KEY_F5) == 1) {
    // The held count stops at INT32_MAX instead of wrapping, and only its first frame counts as a
    // press, so holding F5 toggles the pause once.
    if (g_PauseKeyHeld < INT32_MAX) g_PauseKeyHeld += 1;
    if (g_PauseKeyHeld == 1) CountUp(g_PauseCount);
  } else {
    g_PauseKeyHeld = 0;
  }
  return g_PauseCount;
}

void ResetMainLoopState() {
  ResetLoopState();
  g_ScreenCapture = 0;
  g_FramesPerSecond = 0;
  g_FpsFrameCount = 0;
  g_FpsLastPublishMs = 0;
  g_PauseCount = 0;
  g_PauseKeyHeld = 0;
  g_FrameStartUs = 0;
}
