#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/sdl/key_state.h"
#include "platform/sdl/scancode_map.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_joypads.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/video_drivers.h"
#include "platform/sdl/window_activity.h"

namespace kit {

namespace {

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override { Shutdown(); }

  bool Start(const WindowSettings& settings) override;
  void Shutdown() override;
  void SetTitle(const std::string& title) override { video_.SetTitle(title.c_str()); }
  void SetCursorVisible(bool visible) override { video_.SetCursorVisible(visible); }
  void SetVsync(bool vsync) override { video_.SetVsync(vsync); }
  void Present(const uint32_t* pixels) override { video_.Present(pixels); }
  bool PumpEvents() override;

  bool KeyDown(int kitKey) const override { return keys_.Down(kitKey); }
  uint32_t JoypadBits(int index) const override { return joypads_.Bits(index); }
  int JoypadCount() const override { return joypads_.Count(); }

  int64_t NowMicroseconds() override { return SystemMicroseconds(); }
  void SleepMicroseconds(int64_t us) override { SleepSystemMicroseconds(us); }
  int64_t SpinBeforeDeadlineMicroseconds() override {
    return kit::SpinBeforeDeadlineMicroseconds();
  }
  LocalDateTime LocalTime() override { return SystemLocalTime(); }

  bool OpenAudio(AudioCallback callback, void* user, int* rate) override {
    return started_ && audio_.Open(callback, user, rate);
  }
  void CloseAudio() override { audio_.Close(); }
  void LockAudio() override { audio_.Lock(); }
  void UnlockAudio() override { audio_.Unlock(); }

 private:
  bool StartVideo();
  void Hold();
  void StartJoypads();
  void TakeWindowState();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void SetKey(SDL_Scancode scancode, bool down);

  bool started_ = false;
  SdlVideo video_;
  SdlAudio audio_;
  SdlJoypads joypads_;
  WindowActivity activity_;
  KeyState keys_;
};

bool SdlBackend::Start(const WindowSettings& settings) {
  Shutdown();
  if (!StartVideo()) return false;
  if (!video_.Open(settings)) {
    SDL_Quit();
    return false;
  }
  // Key events come from the keyboard as it is; text input would only
  // bring up input-method windows.
  SDL_StopTextInput();
  StartJoypads();
  activity_ = WindowActivity();
  TakeWindowState();
  keys_.ReleaseAll();
  started_ = true;
  return true;
}

// Only drivers that show a window are tried, unless the user chose one.
bool SdlBackend::StartVideo() {
  const char* display = std::getenv("DISPLAY");
  const std::string drivers =
      VideoDriversFor(std::getenv("SDL_VIDEODRIVER"), display, std::getenv("WAYLAND_DISPLAY"));
  if (drivers.empty()) {
    LogLine("%s", kNoDisplayMessage);
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogLine("No window can be opened (DISPLAY=%s): %s", display ? display : "", SDL_GetError());
    return false;
  }
  return true;
}

void SdlBackend::Shutdown() {
  if (!started_) return;
  audio_.Shutdown();
  joypads_.CloseAll();
  video_.Close();
  SDL_Quit();
  started_ = false;
}

// Key state comes from key events only: events pushed by tools and tests do
// not reach SDL's own keyboard state, which the dummy driver leaves empty.
bool SdlBackend::PumpEvents() {
  keys_.BeginPump();
  SDL_Event event;
  while (!activity_.IsClosed() && SDL_PollEvent(&event)) HandleEvent(event);
  if (activity_.MustHold()) Hold();
  return !activity_.IsClosed();
}

// The whole game stands still, its sound included, until the window is back
// or closed. The wait wakes for events only (SDL adds a look at the joypads
// every few seconds): every wake-up costs a standing game CPU.
void SdlBackend::Hold() {
  audio_.Pause(true);
  SDL_Event event;
  while (activity_.MustHold()) {
    if (SDL_WaitEvent(&event)) HandleEvent(event);
  }
  audio_.Pause(false);
}

// Joypads are a bonus: the game still runs with the keyboard without them.
// They are read even while the window lacks focus, which a bare X server may
// never give; the game stands still anyway once it loses a focus it had.
void SdlBackend::StartJoypads() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogLine("Joypads are off: %s", SDL_GetError());
  }
}

// A window may start hidden or minimised by the desktop before any event
// says so.
void SdlBackend::TakeWindowState() {
  const uint32_t flags = video_.WindowFlags();
  if (flags & SDL_WINDOW_HIDDEN) activity_.Hidden();
  if (flags & SDL_WINDOW_MINIMIZED) activity_.Minimised();
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      activity_.Closed();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == video_.WindowId()) HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      break;
    default:
      joypads_.HandleEvent(event);
      break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      activity_.Closed();
      break;
    case SDL_WINDOWEVENT_SHOWN:
      activity_.Shown();
      video_.WindowChanged();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
      video_.WindowChanged();
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      activity_.Hidden();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      activity_.Minimised();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      activity_.Restored();
      video_.WindowChanged();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      activity_.FocusGained();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys let go elsewhere would never send their release to us.
      keys_.ReleaseAll();
      activity_.FocusLost();
      break;
    default:
      break;
  }
}

void SdlBackend::SetKey(SDL_Scancode scancode, bool down) {
  const int kitKey = KitKeyFromScancode(scancode);
  if (down) {
    keys_.Press(kitKey);
  } else {
    keys_.Release(kitKey);
  }
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace kit
