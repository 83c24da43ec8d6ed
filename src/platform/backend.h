// What a backend supplies to the kit: window, presentation, events, keyboard,
// joypads, clock and the audio device. The kit's operations (kit.h) are built
// once over this interface; the SDL backend and the headless backend each
// implement it. The backend is chosen before StartKit and cannot change while
// the kit runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/kit.h"

namespace kit {

// What the game asked for before StartKit.
struct WindowSettings {
  std::string title = "Korvanth";
  bool windowed = true;
  bool vsync = true;
  bool cursorVisible = true;
};

// Fills `frames` stereo frames of interleaved float samples (left, right) at
// the rate the device was opened with. Called on the audio thread by the SDL
// backend and on the game thread by the headless backend.
using AudioCallback = void (*)(void* user, float* out, int frames);

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the window (or its stand-in). False when the backend cannot start,
  // after one log line saying why.
  virtual bool Start(const WindowSettings& settings) = 0;
  virtual void Shutdown() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetVsync(bool vsync) = 0;

  // Shows a 640 x 480 picture of 0xAARRGGBB pixels (alpha ignored).
  virtual void Present(const uint32_t* pixels) = 0;
  // Handles pending events; false once the window has closed. Blocks while
  // the window is minimised or has lost the focus it had.
  virtual bool PumpEvents() = 0;

  // Held state of a kit key code (KEY_*), from key events.
  virtual bool KeyDown(int kitKey) const = 0;
  // PAD_* bits of joypad 0-3 (directions and buttons); 0 when absent.
  virtual uint32_t JoypadBits(int index) const = 0;
  virtual int JoypadCount() const = 0;

  // Monotonic microseconds. The kit also reads the clock before Start and
  // after Shutdown.
  virtual int64_t NowMicroseconds() = 0;
  // Sleeps (or, headless, moves the clock on) by about that long.
  virtual void SleepMicroseconds(int64_t us) = 0;
  // How long before a frame deadline the wait stops sleeping and spins on
  // the clock, since sleeps wake late. A backend that knows how late its
  // sleeps wake spins less.
  virtual int64_t SpinBeforeDeadlineMicroseconds() { return kDefaultSpinUs; }
  static constexpr int64_t kDefaultSpinUs = 1000;
  virtual LocalDateTime LocalTime() = 0;

  // Opens the audio device with the callback; false when there is none (the
  // game then runs silent). `rate` is the device rate the mixer must use.
  virtual bool OpenAudio(AudioCallback callback, void* user, int* rate) = 0;
  virtual void CloseAudio() = 0;
  // True where the callback runs on the game thread: the mixer then feeds
  // its streams itself, and no feeding thread runs beside it.
  virtual bool MixesOnGameThread() const { return false; }
  // Keeps the audio callback from running while the game thread changes
  // state that the callback reads; no-ops where the callback runs on the
  // game thread.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
};

// The backend in use. Programs choose one before StartKit; when none was
// chosen, StartKit fails.
void UseBackend(std::unique_ptr<Backend> backend);
Backend* ActiveBackend();

}  // namespace kit
