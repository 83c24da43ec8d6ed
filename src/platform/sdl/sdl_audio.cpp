#include "platform/sdl/sdl_audio.h"

#include "platform/log.h"
#include "platform/sdl/quiet_alsa.h"

namespace kit {

namespace {

constexpr int kWantedRate = 48000;
// 1024 frames are about 21 ms at 48 kHz: sound follows the picture closely.
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 2;

}  // namespace

bool SdlAudio::Open(AudioCallback callback, void* user, int* rate) {
  Close();
  if (!StartSubsystem()) return false;
  callback_ = callback;
  user_ = user;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Forward;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    LogLine("No sound device, the game runs silent: %s", SDL_GetError());
    // A started subsystem keeps a hot-plug thread waking every second for
    // the rest of the run, even while the game stands still.
    StopSubsystem();
    return false;
  }
  if (rate) *rate = obtained.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::Shutdown() {
  Close();
  StopSubsystem();
  subsystemTried_ = false;
}

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudio::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

// Audio starts apart from the window so a machine without sound still plays.
// It is tried once per start of the backend, so a machine without sound is
// named once.
bool SdlAudio::StartSubsystem() {
  if (subsystemTried_) return subsystemStarted_;
  subsystemTried_ = true;
  QuietAlsa();
  subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!subsystemStarted_) LogLine("Sound is off, the game runs silent: %s", SDL_GetError());
  return subsystemStarted_;
}

void SdlAudio::StopSubsystem() {
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

void SdlAudio::Forward(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = length / static_cast<int>(kChannels * sizeof(float));
  audio->callback_(audio->user_, reinterpret_cast<float*>(stream), frames);
}

}  // namespace kit
