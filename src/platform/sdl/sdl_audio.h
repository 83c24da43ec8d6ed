// The audio device: float stereo at the device's rate, pulled by SDL's audio
// thread through the kit's mixer callback. A machine without sound is no
// error: the game then runs silent.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace kit {

class SdlAudio {
 public:
  // Opens the default device and starts it; false (logged once) when there
  // is none, and then the audio subsystem is stopped again and later calls
  // fail at once until Shutdown. `rate` receives the rate the device runs at.
  bool Open(AudioCallback callback, void* user, int* rate);
  void Close();
  // Also ends SDL's audio subsystem, started by the first Open.
  void Shutdown();
  // A paused device plays silence and does not call the callback.
  void Pause(bool paused);
  void Lock();
  void Unlock();

 private:
  bool StartSubsystem();
  void StopSubsystem();
  static void Forward(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  AudioCallback callback_ = nullptr;
  void* user_ = nullptr;
  bool subsystemTried_ = false;
  bool subsystemStarted_ = false;
};

}  // namespace kit
