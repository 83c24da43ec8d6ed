// The headless backend: the whole kit with no window and no audio device, for
// the runner and the tests. Its clock is virtual: it jumps ahead whenever the
// program waits or sleeps and moves on a little at every read, so every wait
// ends and a run is as fast as the machine and the same every time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/render/picture_memory.h"

namespace kit::headless {

struct Options {
  // What GetLocalDateTime reports, fixed for the whole run.
  LocalDateTime date{2000, 1, 1, 12, 0, 0};
  // Called at every PumpWindowMessages; returning false closes the window.
  std::function<bool()> onPump;
  // Whether the mixed sound is kept for TakeMixedAudio. A program that never
  // takes it (the runner) is spared holding and copying minutes of sound.
  bool keepMixedAudio = true;
};

// The virtual clock's value when the backend is chosen, and how far every
// read moves it on.
constexpr int64_t kClockStartUs = 1000000;
constexpr int64_t kClockStepUs = 1;
// The rate the mixer is asked for, and how much mixed sound is kept when
// nobody takes it: the most recent two minutes.
constexpr int kMixRate = 48000;
constexpr int64_t kMixedAudioKeptSeconds = 120;

// Makes the headless backend the kit's backend (call before StartKit).
void UseHeadlessBackend(const Options& options);

// Input as a test or a script sets it.
void SetKeyDown(int kitKey, bool down);
void ReleaseAllKeys();
// PAD_* bits of joypad 0-3 (0 is joypad 1); a pad with bits is connected.
void SetJoypadBits(int index, uint32_t bits);

// The virtual clock, in microseconds; reading it here does not move it.
int64_t Now();

// The window settings as the kit last handed them to the backend.
WindowSettings CurrentWindowSettings();

// The last presented frame (640 x 480, 0xAARRGGBB), and how many frames
// have been presented.
const std::vector<uint32_t>& PresentedFrame();
int PresentedFrameCount();
// The back buffer as it is now.
const PictureBuffer& BackBufferPixels();
// Writes a 640 x 480 frame as PNG; false when it cannot.
bool SaveFramePng(const std::vector<uint32_t>& pixels, const std::string& path);

// The music as the game last set it: the piece asked for (its game path,
// empty once stopped), whether it loops, whether it plays (false when the
// kit could not open it), and the volume 0-255.
struct MusicState {
  std::string path;
  bool loop = false;
  bool playing = false;
  int volume = 255;
};
MusicState CurrentMusic();

// Sound mixed so far, interleaved stereo floats at MixRate(), with the
// virtual clock; cleared by TakeMixedAudio.
int MixRate();
std::vector<float> TakeMixedAudio();

}  // namespace kit::headless
