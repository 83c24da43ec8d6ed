// The SDL backend driven directly on SDL's dummy video and audio drivers:
// key state from events, standing still, closing, restarting, presentation,
// the audio device and hot-plugged (virtual) controllers.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "support/standin_data.h"

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;

// Fixture giving every test a backend already started on SDL's dummy video and audio drivers,
// logging into a fresh folder. A test that wants other settings or drivers must call Shutdown
// before starting it again.
class SdlBackendTest : public ::testing::Test {
 protected:
  // Order matters here: the start directory and the driver variables are set before the backend is
  // made and started, because SDL reads SDL_VIDEODRIVER and SDL_AUDIODRIVER when its video and
  // audio start up.
  void SetUp() override {
    // The backend's log lines go to a folder of this test's own.
    previousStartDir_ = StartDirectory();
    dir_ = testsupport::FreshWorkDir("sdl");
    SetStartDirectory(dir_);
    // The last argument of setenv overwrites any value already in the environment, so a driver
    // chosen outside the test cannot win over the dummy ones.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_ = MakeSdlBackend();
    // A fatal failure in SetUp stops the test before its body runs, so no test body ever sees a
    // backend that failed to start.
    ASSERT_TRUE(Start());
  }

  void TearDown() override {
    // The backend is destroyed first, so it is gone before the start directory is restored and its
    // log folder is removed.
    backend_.reset();
    SetStartDirectory(previousStartDir_);
    std::filesystem::remove_all(dir_);
  }

  // Reads the whole log file into one string; if the file is missing, the stream fails and the
  // result is empty.
  std::string Log() const {
    std::ifstream in(dir_ + "/AppLog.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Starts with default settings except vsync, which is off; the result is the backend's own
  // success flag.
  bool Start() {
    WindowSettings settings;
    settings.vsync = false;
    return backend_->Start(settings);
  }

  // The backend's window: the dummy driver numbers windows from 1.
  static SDL_Window* Window() {
    // Takes the first id that resolves to a window and returns nullptr if none below 64 does. A
    // window made after a restart is still found as long as its id stays in that range.
    for (uint32_t id = 1; id < 64; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  // Only the type, the state and the scancode are filled in; everything else stays zero from the
  // braces, so the backend has to go by the scancode alone.
  static void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }

  static void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // The event names the backend's own window, so the backend takes it as being about its window.
    event.window.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&event);
  }

  // Pumps and reports how long the pump stood still; `later` is pushed from
  // another thread after `delayMs`.
  double PumpWithLaterEvent(SDL_WindowEventID later, int delayMs, bool* result) {
    // The window id is read on this thread before the pusher starts, and the pusher uses only that
    // copy.
    const uint32_t windowId = SDL_GetWindowID(Window());
    // The lambda captures by value, so the thread holds its own copies of `later`, `delayMs` and
    // `windowId`.
    std::thread pusher([=] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = later;
      event.window.windowID = windowId;
      SDL_PushEvent(&event);
    });
    // Only PumpEvents is timed. If the pump holds, it returns only after the pushed event arrives,
    // so `ms` comes out at about `delayMs`.
    const auto before = Clock::now();
    *result = backend_->PumpEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    // The join happens after the timing, so it adds nothing to `ms`. It also makes sure the pusher
    // has finished even when the pump returned at once.
    pusher.join();
    return ms;
  }

  std::unique_ptr<Backend> backend_;
  std::string dir_;
  std::string previousStartDir_;
};

TEST_F(SdlBackendTest, KeysFollowKeyEventsOnly) {
  // Both keys and the unmapped one are queued before a single pump, so one PumpEvents call has to
  // handle a mixed batch.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_AUDIOPLAY, true);  // no kit code: ignored
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_TRUE(backend_->KeyDown(KEY_ESCAPE));
  EXPECT_TRUE(backend_->KeyDown(KEY_UP));
  // UP shares its scan code with keypad 8 but carries 0x80, so pressing UP must leave numpad 8 up.
  EXPECT_FALSE(backend_->KeyDown(KEY_NUMPAD8));
  EXPECT_FALSE(backend_->KeyDown(KEY_Z));
  // Codes outside 0..KEY_CODE_COUNT-1 read as not held instead of indexing past the key table.
  EXPECT_FALSE(backend_->KeyDown(-1));
  EXPECT_FALSE(backend_->KeyDown(KEY_CODE_COUNT));
  // A release in a later pump takes effect in that same pump, while ESCAPE, never released, stays
  // held.
  PushKey(SDL_SCANCODE_UP, false);
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_FALSE(backend_->KeyDown(KEY_UP));
  EXPECT_TRUE(backend_->KeyDown(KEY_ESCAPE));
}

TEST_F(SdlBackendTest, ATapWithinOneFrameIsSeenOnce) {
  // Down and up arrive within one pump: the key reads as held for that pump and is gone after the
  // next one.
  PushKey(SDL_SCANCODE_F5, true);
  PushKey(SDL_SCANCODE_F5, false);
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_TRUE(backend_->KeyDown(KEY_F5));
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_FALSE(backend_->KeyDown(KEY_F5));
}

// A standing game waits for events with no timeout: had this pump stood
// still, nothing would ever end it and the test would time out.
TEST_F(SdlBackendTest, NeverWaitsForAFirstFocus) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // The window never had focus, so losing it is no reason to hold.
  EXPECT_TRUE(backend_->PumpEvents());
}

TEST_F(SdlBackendTest, StandsStillWhileHiddenAndGoesOnWhenShown) {
  PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  // `running` starts false, so a true afterwards proves the pump returned true. The 140 ms bound
  // leaves 10 ms of slack under the 150 ms delay for sleep and clock granularity.
  bool running = false;
  const double ms = PumpWithLaterEvent(SDL_WINDOWEVENT_SHOWN, 150, &running);
  EXPECT_TRUE(running);
  EXPECT_GE(ms, 140.0);
}

TEST_F(SdlBackendTest, LosingTheFocusItHadReleasesKeysAndHoldsUntilClosed) {
  // Focus is gained first so that the later loss is a loss of focus the window had.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushKey(SDL_SCANCODE_Z, true);
  ASSERT_TRUE(backend_->PumpEvents());
  ASSERT_TRUE(backend_->KeyDown(KEY_Z));
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // `running` starts true, so a false afterwards proves the pump reported the close.
  bool running = true;
  const double ms = PumpWithLaterEvent(SDL_WINDOWEVENT_CLOSE, 150, &running);
  EXPECT_FALSE(running);
  EXPECT_GE(ms, 140.0);  // only the close ends the wait, which has no timeout
  EXPECT_FALSE(backend_->KeyDown(KEY_Z));
  EXPECT_FALSE(backend_->PumpEvents());  // and from then on
}

TEST_F(SdlBackendTest, StartsAgainAfterShutdown) {
  // X is held when the quit arrives, and the restarted backend must not carry it over.
  PushKey(SDL_SCANCODE_X, true);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend_->PumpEvents());
  // Shutdown after a quit, then Start again on the same object: the test expects a working pump
  // and a window again.
  backend_->Shutdown();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(backend_->PumpEvents());
  EXPECT_FALSE(backend_->KeyDown(KEY_X));
  EXPECT_NE(Window(), nullptr);
}

// The dummy driver's window surface is what the software renderer draws to.
uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  // Returns a fixed value that no test expects when there is no surface, so the comparison fails
  // instead of the read crashing.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 0xDEADBEEF;
  uint32_t pixel = 0;
  // The surface is locked around the raw read of `pixels`, and the read address is row y (y ×
  // pitch) plus x × bytes per pixel.
  SDL_LockSurface(surface);
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  SDL_memcpy(&pixel, row + x * surface->format->BytesPerPixel, sizeof pixel);
  SDL_UnlockSurface(surface);
  uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  // Packs the channels as 0xRRGGBB with no alpha, so pure green (0, 255, 0) gives 0x00FF00
  // whatever the surface's format.
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

TEST_F(SdlBackendTest, PresentsThePictureLetterboxed) {
  // Every pixel has alpha 0, yet the centre must show red, so the presented picture has to ignore
  // alpha.
  std::vector<uint32_t> frame(KIT_SCREEN_WIDTH * KIT_SCREEN_HEIGHT, 0x00FF0000);  // alpha 0
  frame[0] = 0xFF00FF00;
  backend_->Present(frame.data());
  // Both checks assume the started window is 640x480, with the picture filling it one to one.
  EXPECT_EQ(WindowPixel(Window(), 0, 0), 0x00FF00u);
  EXPECT_EQ(WindowPixel(Window(), 320, 240), 0xFF0000u);

  // At 800x480 the 640x480 picture keeps its aspect with 80-pixel bars on each side: x=40 and
  // x=760 fall in the bars, x=80 is the picture's left edge, and x=400 is its centre.
  SDL_SetWindowSize(Window(), 800, 480);
  // The pump lets the backend see the resize before it presents.
  ASSERT_TRUE(backend_->PumpEvents());
  backend_->SetVsync(true);  // switched in place or on a new renderer
  backend_->Present(frame.data());
  EXPECT_EQ(WindowPixel(Window(), 40, 240), 0x000000u);  // bar
  EXPECT_EQ(WindowPixel(Window(), 80, 0), 0x00FF00u);    // the picture's corner
  EXPECT_EQ(WindowPixel(Window(), 400, 240), 0xFF0000u);
  EXPECT_EQ(WindowPixel(Window(), 760, 240), 0x000000u);  // bar
}

TEST_F(SdlBackendTest, FullScreenUsesTheDesktopMode) {
  backend_->Shutdown();
  WindowSettings settings;
  settings.windowed = false;
  ASSERT_TRUE(backend_->Start(settings));
  EXPECT_EQ(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<uint32_t>(SDL_WINDOW_FULLSCREEN_DESKTOP));
}

TEST_F(SdlBackendTest, NoVideoMeansNoStartAndNoSoundMeansSilence) {
  // Shutdown comes before the variables change, so the next Start brings SDL up again with the new
  // drivers.
  backend_->Shutdown();
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Start());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // A broken audio driver does not stop Start; only OpenAudio fails afterwards, and the pump still
  // runs.
  ASSERT_TRUE(Start());
  int rate = 0;
  EXPECT_FALSE(backend_->OpenAudio([](void*, float*, int) {}, nullptr, &rate));
  backend_->LockAudio();  // harmless without a device
  backend_->UnlockAudio();
  EXPECT_TRUE(backend_->PumpEvents());
}

// Sound that starts but finds no device to play on (the disk driver cannot
// write its file) or does not start at all: nothing of it stays running for
// the rest of the run, and it is named in one line, however often the kit
// tries.
TEST_F(SdlBackendTest, SoundThatCannotPlayLeavesNothingRunningAndIsNamedOnce) {
  // The path points into a folder that does not exist, so the disk driver (SDL_DISKAUDIOFILE is
  // its output file) cannot open its file.
  const std::string unwritable = dir_ + "/no-such-folder/sound.raw";
  setenv("SDL_DISKAUDIOFILE", unwritable.c_str(), 1);
  for (const char* driver : {"disk", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    backend_->Shutdown();
    // Each round removes the log and closes it, so Log() shows only this round's lines.
    std::filesystem::remove(dir_ + "/AppLog.txt");
    CloseLog();
    setenv("SDL_AUDIODRIVER", driver, 1);
    ASSERT_TRUE(Start());
    int rate = 0;
    EXPECT_FALSE(backend_->OpenAudio([](void*, float*, int) {}, nullptr, &rate));
    // SDL_WasInit returning 0 shows the audio subsystem was shut down again after the failure, not
    // left running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A second attempt checks that a repeated failure leaves nothing running and adds no second
    // log line.
    EXPECT_FALSE(backend_->OpenAudio([](void*, float*, int) {}, nullptr, &rate));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const std::string log = Log();
    EXPECT_NE(log.find("runs silent"), std::string::npos) << log;
    // Once the text is known to be present, first and last match at the same position only if it
    // appears exactly once.
    EXPECT_EQ(log.find("runs silent"), log.rfind("runs silent")) << log;
  }
  // The variables are restored because later tests run in the same process and read the same
  // environment.
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The counters are atomic because the callback runs on SDL's audio thread while the test reads
// them on its own.
struct AudioProbe {
  std::atomic<int> calls{0};
  std::atomic<int> frames{0};
};

void CountAudio(void* user, float* out, int frames) {
  auto* probe = static_cast<AudioProbe*>(user);
  // Writes frames × 2 floats, one left and one right per frame, all silence; `frames` keeps only
  // the latest block size.
  for (int i = 0; i < frames * 2; ++i) out[i] = 0.0f;
  probe->frames = frames;
  ++probe->calls;
}

TEST_F(SdlBackendTest, AudioDevicePullsFromTheCallback) {
  AudioProbe probe;
  int rate = 0;
  ASSERT_TRUE(backend_->OpenAudio(&CountAudio, &probe, &rate));
  EXPECT_EQ(rate, 48000);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (probe.calls < 2 && Clock::now() < deadline) SDL_Delay(5);
  backend_->LockAudio();
  // While the lock is held no callback may start, so the count must stay the same across the 60 ms
  // sleep.
  const int callsWhileLocked = probe.calls;
  SDL_Delay(60);
  EXPECT_EQ(probe.calls, callsWhileLocked);
  backend_->UnlockAudio();
  EXPECT_GE(callsWhileLocked, 2);
  EXPECT_GT(probe.frames, 0);
  EXPECT_LE(probe.frames, 1024);
  backend_->CloseAudio();
}

TEST_F(SdlBackendTest, SoundStandsStillWhileTheGameHolds) {
  AudioProbe probe;
  int rate = 0;
  ASSERT_TRUE(backend_->OpenAudio(&CountAudio, &probe, &rate));
  // The minimise is queued before the pump, so the PumpEvents call below holds until the watcher
  // pushes the restore.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  const uint32_t windowId = SDL_GetWindowID(Window());
  int callsEarly = 0;
  int callsLate = 0;
  std::thread watcher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // The first sample is taken 60 ms in, so the hold is already in force; equal samples 150 ms
    // apart mean no callback ran during it.
    callsEarly = probe.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    callsLate = probe.calls;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    event.window.windowID = windowId;
    SDL_PushEvent(&event);
  });
  // This call returns only after the watcher's restore event ends the hold.
  EXPECT_TRUE(backend_->PumpEvents());
  watcher.join();
  EXPECT_EQ(callsLate, callsEarly);
  const int afterHold = probe.calls;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (probe.calls == afterHold && Clock::now() < deadline) SDL_Delay(5);
  EXPECT_GT(probe.calls, afterHold);  // and plays again
}

// A virtual controller with every standard button and axis, so SDL maps it
// as a game controller.
int AttachPad(const char* name) {
  // Declares every standard axis and button of SDL's game controller layout.
  // SDL_JoystickAttachVirtualEx returns the new device index, or -1 with the reason in
  // SDL_GetError.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

SDL_Joystick* PadJoystick(int deviceIndex) {
  // SDL_JoystickFromInstanceID finds only a joystick that is already open. The asserts after the
  // pump depend on the backend having opened these pads.
  return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
}

int DeviceIndexOf(SDL_Joystick* joystick) {
  // Device indexes shift when a joystick is detached, so the current index is looked up by
  // instance id; -1 means the joystick is gone.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick)) return i;
  }
  return -1;
}

TEST_F(SdlBackendTest, ControllersMapToPadBitsAndKeepTheirSlotsOnReplug) {
  ASSERT_GE(AttachPad("pad one"), 0) << SDL_GetError();
  ASSERT_GE(AttachPad("pad two"), 0) << SDL_GetError();
  ASSERT_TRUE(backend_->PumpEvents());
  ASSERT_EQ(backend_->JoypadCount(), 2);
  SDL_Joystick* one = PadJoystick(0);
  SDL_Joystick* two = PadJoystick(1);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);

  // Expected bits: A on pad one gives PAD_BUTTON_1 and a full-left stick gives PAD_LEFT. The right
  // stick press on pad two gives PAD_BUTTON_10 and a full left trigger, past half, gives
  // PAD_BUTTON_5.
  SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1);
  SDL_JoystickSetVirtualAxis(two, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_EQ(backend_->JoypadBits(0), static_cast<uint32_t>(PAD_BUTTON_1 | PAD_LEFT));
  EXPECT_EQ(backend_->JoypadBits(1), static_cast<uint32_t>(PAD_BUTTON_10 | PAD_BUTTON_5));
  EXPECT_EQ(backend_->JoypadBits(2), 0u);

  // Both unplugged; the second comes back first and still reads as pad 2.
  ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndexOf(one)), 0);
  ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndexOf(two)), 0);
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_EQ(backend_->JoypadCount(), 0);
  EXPECT_EQ(backend_->JoypadBits(0) | backend_->JoypadBits(1), 0u);
  // Only "pad two" comes back, and it must land in slot 1 again while slot 0 stays empty.
  const int back = AttachPad("pad two");
  ASSERT_GE(back, 0);
  ASSERT_TRUE(backend_->PumpEvents());
  SDL_JoystickSetVirtualButton(PadJoystick(back), SDL_CONTROLLER_BUTTON_B, 1);
  ASSERT_TRUE(backend_->PumpEvents());
  EXPECT_EQ(backend_->JoypadCount(), 1);
  EXPECT_EQ(backend_->JoypadBits(0), 0u);
  EXPECT_EQ(backend_->JoypadBits(1), static_cast<uint32_t>(PAD_BUTTON_2));
  // The virtual pad is detached so it does not carry over into later tests run in the same
  // process.
  SDL_JoystickDetachVirtual(back);
}

}  // namespace
}  // namespace kit
