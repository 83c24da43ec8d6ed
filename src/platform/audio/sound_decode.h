// Whole sounds decoded once, at load time, into the mixer's format: stereo
// interleaved floats at the device rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// No game sound comes near this; a longer file is cut here, so a hostile
// file cannot make the kit decode without end.
constexpr int kMaxSoundSeconds = 60;

struct DecodedSound {
  std::vector<float> samples;  // left, right, left, right, ...
  size_t frames = 0;
  bool cut = false;         // the file ran past kMaxSoundSeconds
  bool overBudget = false;  // it came to more than the frames it was allowed
};

// Decodes a WAV, Ogg Vorbis or MP3 file told by its content. False, with the
// reason in `why`, when it is none of these or is truncated or damaged, or
// (with `overBudget` set) as soon as it comes to more than `maxFrames`.
bool DecodeSound(std::vector<uint8_t> bytes, int deviceRate, DecodedSound* out, std::string* why,
                 size_t maxFrames = SIZE_MAX);

// Copies `frames` frames of 1 or 2 channels as stereo frames.
void ToStereo(const float* in, int channels, int frames, float* out);

}  // namespace kit
