#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/input.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "support/game_fixture.h"

namespace {

constexpr int kFpsX = 320;
constexpr int kFpsY = 465;

// The game fixture with the main loop's own state as at program start too,
// and the game, once started, shut down as the program shuts it down.
class ProgramFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ResetMainLoopState();
  }
  void TearDown() override {
    if (gameStarted_) ShutdownGame();
    GameFixture::TearDown();
  }

  // StartGame, expected to reach the loop.
  void StartGameForTest() {
    ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
    gameStarted_ = true;
  }

 private:
  bool gameStarted_ = false;
};

class MainLoopTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    StartGameForTest();
  }

  // Runs frames until one returns false or the count is done; the number run.
  static int RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      if (!RunFrame()) return i + 1;
    }
    return count;
  }

  // The back buffer is black everywhere but in the given box.
  static bool BlackOutside(int x1, int y1, int x2, int y2) {
    const kit::PictureBuffer& pixels = kit::headless::BackBufferPixels();
    for (int y = 0; y < KIT_SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < KIT_SCREEN_WIDTH; ++x) {
        const bool inBox = x >= x1 && x < x2 && y >= y1 && y < y2;
        if (!inBox && (pixels[y * KIT_SCREEN_WIDTH + x] & 0xFFFFFF) != 0) return false;
      }
    }
    return true;
  }
};

TEST_F(MainLoopTest, StartUpReadsTheThreeSettingsFiles) {
  ShutdownGame();
  ResetSettingsState();
  ResetInputState();
  UseFreshBackend();
  WriteFile("Data/cnf.dat", LittleEndianValues({1, 0, 1, 1}));
  WriteFile("Data/config.sav", LittleEndianValues({3, 0, 2, 1, 1}));
  WriteFile("Data/key.inf", LittleEndianValues({0x800}));
  StartGameForTest();
  EXPECT_EQ(g_DisplayConfig.windowed, 1);
  EXPECT_EQ(g_DisplayConfig.halfRatePresent, 1);
  EXPECT_EQ(g_GameConfig.difficulty, 3);
  EXPECT_EQ(g_GameConfig.brawlLevel, 1);
  EXPECT_EQ(g_GameConfig.obstacleStrength, 1);  // past the short file: the default
  EXPECT_EQ(g_GameConfig.bgmVolume, 20);
  EXPECT_EQ(g_GameConfig.seVolume, 19);
  EXPECT_EQ(g_KeyConfig[0][0], 0x800);
  EXPECT_EQ(g_KeyConfig[0][1], 0x20);
  EXPECT_EQ(g_SceneId, SCENE_OPENING_LOGO);
  EXPECT_GT(g_ScreenCapture, 0);
}

TEST_F(MainLoopTest, FrameLastsAtLeastOneSixtiethAndSlowMotionAddsItsWait) {
  struct Case {
    int32_t slowMotion;
    double minUs;
  };
  const Case cases[] = {{0, FRAME_PERIOD_US}, {16, FRAME_PERIOD_US + 51000.0}};
  for (const Case& c : cases) {
    g_SlowMotionFrames = c.slowMotion;
    for (int i = 0; i < c.slowMotion; ++i) {
      const int64_t start = kit::headless::Now();
      RunFrame();
      EXPECT_GE(static_cast<double>(kit::headless::Now() - start), c.minUs) << i;
    }
    EXPECT_EQ(g_SlowMotionFrames, 0);
    const int64_t start = kit::headless::Now();
    RunFrame();
    const double plain = static_cast<double>(kit::headless::Now() - start);
    EXPECT_GE(plain, FRAME_PERIOD_US);
    EXPECT_LT(plain, FRAME_PERIOD_US + 51000.0);
  }
}

// The deadline counts from the frame's start, so the time its work takes
// comes out of the 1/60 s rather than on top of it. The work here is a pause
// that holds the frame for a known time on the virtual clock: the frame must
// end at the first microsecond 1/60 s past its start or, when the work ran
// longer, at once. Slow motion's wait comes after that.
TEST_F(MainLoopTest, FrameEndsOneSixtiethAfterItsStartWhateverItsWorkTook) {
  constexpr int64_t kDeadlineUs = 16667;  // the first whole microsecond at 1/60 s
  constexpr int64_t kSlowMotionUs = int64_t{SLOW_MOTION_WAIT_MS} * 1000;
  // The pause polls F5 once a millisecond; the kit's waits read the clock a
  // few times, each read moving it on by a microsecond.
  constexpr int64_t kPausePollUs = 1000;
  constexpr int64_t kWaitReadsUs = 5;
  struct Case {
    const char* name;
    int workMs;  // the pause's length: 0 for none, else at least its two polls
    int32_t slowMotion;
    int64_t endUs;  // after the start; 0: at once after the work
  };
  const Case cases[] = {
      {"no work", 0, 0, kDeadlineUs},
      {"2 ms of work", 2, 0, kDeadlineUs},
      {"10 ms of work", 10, 0, kDeadlineUs},
      {"16 ms of work", 16, 0, kDeadlineUs},
      {"25 ms of work", 25, 0, 0},
      {"10 ms of work in slow motion", 10, 1, kDeadlineUs + kSlowMotionUs},
      {"25 ms of work in slow motion", 25, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pause's first poll holds the frame and lets F5 go; the second
    // presses it again, and the poll after it resumes.
    int polls = 0;
    int64_t resumeUs = 0;
    onPump_ = [&c, &polls, &resumeUs] {
      if ((g_PauseCount & 1) == 0) return true;
      if (++polls == 1) SleepMilliseconds(c.workMs - 2);
      kit::headless::SetKeyDown(KEY_F5, polls > 1);
      resumeUs = kit::headless::Now() + kPausePollUs;
      return true;
    };
    kit::headless::SetKeyDown(KEY_F5, c.workMs > 0);
    g_SlowMotionFrames = c.slowMotion;
    // The frame's first read of the clock is its start.
    const int64_t startUs = kit::headless::Now() + kit::headless::kClockStepUs;
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(g_FrameStartUs, startUs);
    const int64_t endUs = kit::headless::Now() - startUs;
    const int64_t workUs = c.workMs > 0 ? resumeUs - startUs : 0;
    kit::headless::SetKeyDown(KEY_F5, false);
    RunFrame();  // F5 seen up, so the next case's press is a new one
    EXPECT_EQ(polls, c.workMs > 0 ? 2 : 0);
    EXPECT_GE(workUs, int64_t{c.workMs} * 1000);
    const int64_t expectedUs = c.endUs != 0 ? c.endUs : workUs + c.slowMotion * kSlowMotionUs;
    if (c.endUs == kDeadlineUs) {
      EXPECT_EQ(endUs, expectedUs);
    } else {
      EXPECT_GE(endUs, expectedUs);
      EXPECT_LE(endUs, expectedUs + kWaitReadsUs);
    }
    EXPECT_EQ(g_SlowMotionFrames, 0);
  }
  onPump_ = [] { return true; };
}

TEST_F(MainLoopTest, FramesPerSecondReadsOneThenTheFramesOfEachSecond) {
  InstallDigitStrips();
  RunFrame();
  EXPECT_EQ(g_FramesPerSecond, 1);
  EXPECT_EQ(DigitAt(kFpsX + 1, kFpsY + 1), 1);
  EXPECT_TRUE(BlackOutside(kFpsX, kFpsY, kFpsX + 10, kFpsY + 13));
  int published = -1;
  for (int i = 0; i < 200 && published < 0; ++i) {
    RunFrame();
    if (g_FramesPerSecond != 1) published = g_FramesPerSecond;
  }
  EXPECT_GE(published, 58);
  EXPECT_LE(published, 60);
  EXPECT_EQ(DigitAt(kFpsX + 1, kFpsY + 1), published % 10);
  EXPECT_EQ(DigitAt(kFpsX - 9 + 1, kFpsY + 1), published / 10);
}

TEST_F(MainLoopTest, FramesPerSecondPublishesByElapsedTime) {
  struct Case {
    uint32_t elapsedMs;
    bool publishes;
  };
  const Case cases[] = {{0, false}, {999, false}, {1000, true}, {5000, true}};
  for (const Case& c : cases) {
    g_FramesPerSecond = -7;
    g_FpsFrameCount = 41;
    g_FpsLastPublishMs = GetMillisecondTick() - c.elapsedMs;
    const int32_t shown = CountFramesPerSecond();
    EXPECT_EQ(shown, c.publishes ? 42 : -7) << c.elapsedMs;
    EXPECT_EQ(g_FpsFrameCount, c.publishes ? 0 : 42) << c.elapsedMs;
  }
}

TEST_F(MainLoopTest, ScenesWithoutAFunctionShowOnlyTheFramesPerSecond) {
  InstallDigitStrips();
  for (const int32_t id : {5, 11, 17, 18, 19, 22, 1000, -1, INT32_MIN}) {
    g_SceneId = id;
    ASSERT_TRUE(RunFrame()) << id;
    EXPECT_EQ(g_SceneId, id);
    EXPECT_TRUE(BlackOutside(kFpsX - 9, kFpsY, kFpsX + 10, kFpsY + 13)) << id;
    EXPECT_GE(DigitAt(kFpsX + 1, kFpsY + 1), 0) << id;
  }
  kit::headless::SetKeyDown(KEY_ESCAPE, true);
  EXPECT_FALSE(RunFrame());
}

TEST_F(MainLoopTest, PauseHoldsTheFrameUntilF5IsPressedAgain) {
  // F5 goes down on this frame and stays held for the first polls of the
  // pause: holding it does not toggle. It is released, then pressed again on
  // the sixth poll, which resumes.
  kit::headless::SetKeyDown(KEY_F5, true);
  int polls = 0;
  const int presentedBefore = kit::headless::PresentedFrameCount();
  onPump_ = [&polls, presentedBefore] {
    if ((g_PauseCount & 1) == 0) return true;
    ++polls;
    EXPECT_EQ(kit::headless::PresentedFrameCount(), presentedBefore);
    EXPECT_EQ(g_SceneClock, 0);
    kit::headless::SetKeyDown(KEY_F5, polls < 3 || polls >= 6);
    return true;
  };
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(polls, 6);
  EXPECT_EQ(g_PauseCount, 2);
  EXPECT_EQ(g_SceneClock, 1);
  EXPECT_EQ(kit::headless::PresentedFrameCount(), presentedBefore + 1);
  // Still held on the next frame: no new press, no pause.
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(polls, 6);
  EXPECT_EQ(g_PauseCount, 2);
}

TEST_F(MainLoopTest, ClosingTheWindowWhilePausedEndsTheLoopAfterTheFrame) {
  kit::headless::SetKeyDown(KEY_F5, true);
  onPump_ = [] { return (g_PauseCount & 1) == 0; };
  EXPECT_FALSE(RunFrame());
  EXPECT_EQ(g_FrameCounter, 1);
  EXPECT_EQ(g_SceneClock, 1);
}

TEST_F(MainLoopTest, ClosingTheWindowDuringSlowMotionEndsTheLoopAtFrameEnd) {
  g_SlowMotionFrames = 3;
  onPump_ = [] { return false; };
  EXPECT_FALSE(RunFrame());
  EXPECT_EQ(g_FrameCounter, 1);
  EXPECT_EQ(g_SlowMotionFrames, 2);
}

TEST_F(MainLoopTest, FreezeTimerHoldsTheSceneClock) {
  struct Case {
    int32_t freeze;
    int frames;
    int32_t clock, freezeAfter;
  };
  const Case cases[] = {
      {60, 60, 0, 0},
      {60, 61, 1, 0},
      {1, 3, 2, 0},
      // A negative timer is never counted down and holds the clock.
      {-5, 10, 0, -5},
  };
  for (const Case& c : cases) {
    g_SceneClock = 0;
    g_FreezeTimer = c.freeze;
    RunFrames(c.frames);
    EXPECT_EQ(g_SceneClock, c.clock) << c.freeze << " over " << c.frames;
    EXPECT_EQ(g_FreezeTimer, c.freezeAfter) << c.freeze << " over " << c.frames;
  }
}

TEST_F(MainLoopTest, HalfRatePresentsOddFramesAndEveryCapture) {
  g_DisplayConfig.halfRatePresent = 1;
  std::vector<int> presented;
  for (int frame = 1; frame <= 6; ++frame) {
    if (frame == 4) g_CaptureRequest = 1;
    const int before = kit::headless::PresentedFrameCount();
    RunFrame();
    presented.push_back(kit::headless::PresentedFrameCount() - before);
  }
  EXPECT_EQ(presented, (std::vector<int>{1, 0, 1, 1, 1, 0}));
}

TEST_F(MainLoopTest, FrameCounterWrapsAndKeepsItsParity) {
  g_DisplayConfig.halfRatePresent = 1;
  g_FrameCounter = INT32_MAX;
  int before = kit::headless::PresentedFrameCount();
  RunFrame();
  EXPECT_EQ(g_FrameCounter, INT32_MIN);
  EXPECT_EQ(kit::headless::PresentedFrameCount(), before);  // 2^31 is even
  before = kit::headless::PresentedFrameCount();
  RunFrame();
  EXPECT_EQ(kit::headless::PresentedFrameCount(), before + 1);
  EXPECT_EQ(WrappedFrameCounter() % 4, 1u);
}

TEST_F(MainLoopTest, SceneChangeCaptureFollowsTheEffectsLevel) {
  struct Case {
    int32_t effectsLevel;
    int32_t fade;
  };
  // Only 0 is lavish; a damaged value counts as simple.
  const Case cases[] = {{0, TRANSITION_FADE_FRAMES}, {1, 0}, {2, 0}, {-1, 0}};
  for (const Case& c : cases) {
    g_GameConfig.effectsLevel = c.effectsLevel;
    g_TransitionFade = 0;
    g_SceneClock = -9;
    g_CaptureRequest = 1;
    RunFrame();
    EXPECT_EQ(g_SceneClock, -8) << c.effectsLevel;
    EXPECT_EQ(g_CaptureRequest, 0) << c.effectsLevel;
    EXPECT_EQ(g_TransitionFade, c.fade) << c.effectsLevel;
  }
}

TEST_F(MainLoopTest, CaptureHoldsTheFinishedPicture) {
  InstallDigitStrips();
  g_CaptureRequest = 1;
  RunFrame();
  ClearDrawTarget();
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, g_ScreenCapture, 0);
  EXPECT_EQ(DigitAt(kFpsX + 1, kFpsY + 1), 1);
}

TEST_F(MainLoopTest, CpuSlotsTakeTheirPressesHumanSlotsTheirPads) {
  g_CpuControlled[2] = 1;
  g_CpuPressButton[0][2] = 2;
  kit::headless::SetJoypadBits(2, PAD_BUTTON_1);
  kit::headless::SetJoypadBits(1, PAD_BUTTON_1);
  std::vector<int32_t> cpu;
  std::vector<int32_t> human;
  for (int i = 0; i < 3; ++i) {
    RunFrame();
    cpu.push_back(g_HeldButton[0][2]);
    human.push_back(g_HeldButton[0][1]);
  }
  g_CpuControlled[2] = 0;
  EXPECT_EQ(cpu, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(human, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(MainLoopTest, EscapeEndsTheLoopAtTheFrameEnd) {
  kit::headless::SetKeyDown(KEY_ESCAPE, true);
  EXPECT_FALSE(RunFrame());
  EXPECT_EQ(g_FrameCounter, 1);
}

class ProgramTest : public ProgramFixture {};

// Moves the kit's millisecond tick on by ms (mod 2^32) on the virtual clock.
void AdvanceTick(uint32_t ms) {
  while (ms > 0) {
    const uint32_t step = ms > INT32_MAX ? INT32_MAX : ms;
    SleepMilliseconds(static_cast<int>(step));
    ms -= step;
  }
}

TEST_F(ProgramTest, FramesPerSecondKeepsItsSecondAcrossTheTickWrap) {
  // No audio device runs before the kit starts, so weeks of virtual time
  // pass at once.
  AdvanceTick(0u - 300u - GetMillisecondTick());
  CountFramesPerSecond();
  ASSERT_GT(g_FpsLastPublishMs, 0u - 1000u) << "last + 1000 must pass the wrap";
  g_FramesPerSecond = 0;
  g_FpsFrameCount = 0;
  AdvanceTick(200);
  EXPECT_EQ(CountFramesPerSecond(), 0) << "200 ms after the last publication";
  AdvanceTick(300);
  EXPECT_EQ(CountFramesPerSecond(), 0) << "after the tick wrapped";
  AdvanceTick(500);
  EXPECT_EQ(CountFramesPerSecond(), 3);
  EXPECT_LT(g_FpsLastPublishMs, 1000u);
}

TEST_F(ProgramTest, DisplaySettingsChooseTheWindow) {
  struct Case {
    std::vector<int32_t> cnf;
    bool windowed, vsync;
  };
  // Each setting is tested as 0 or not, damaged values included.
  const Case cases[] = {
      {{}, false, true},
      {{1, 0, 0, 0}, true, true},
      {{0, 1, 1, 0}, false, false},
      {{-7, 0, 2, 0}, true, false},
  };
  for (const Case& c : cases) {
    ResetSettingsState();
    std::filesystem::remove_all(dir_ / "Data");
    if (!c.cnf.empty()) WriteFile("Data/cnf.dat", LittleEndianValues(c.cnf));
    UseFreshBackend();
    ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
    const kit::WindowSettings window = kit::headless::CurrentWindowSettings();
    ShutdownGame();
    EXPECT_EQ(window.windowed, c.windowed) << c.cnf.size();
    EXPECT_EQ(window.vsync, c.vsync) << c.cnf.size();
    EXPECT_EQ(window.title, "Korvanth");
    EXPECT_FALSE(window.cursorVisible);
  }
}

TEST_F(ProgramTest, EscapeHeldAtStartRunsNoFrame) {
  kit::headless::SetKeyDown(KEY_ESCAPE, true);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(g_FrameCounter, 0);
  EXPECT_EQ(kit::headless::PresentedFrameCount(), 0);
}

TEST_F(ProgramTest, QuitFlagOrClosedWindowEndsTheProgram) {
  // The exit scene's flag, raised during frame 4, is seen at the top of the
  // next frame.
  onPump_ = [] {
    if (g_FrameCounter == 4) g_QuitRequested = 1;
    return true;
  };
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(g_FrameCounter, 4);

  ResetMainLoopState();
  UseFreshBackend();
  onPump_ = [] { return g_FrameCounter < 7; };
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(g_FrameCounter, 7);
}

TEST_F(ProgramTest, KitThatCannotStartEndsTheProgramWithMinusOne) {
  kit::UseBackend(nullptr);
  EXPECT_EQ(WinMain(), -1);
}

}  // namespace
