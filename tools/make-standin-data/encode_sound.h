// Sound and music files: tones as 16-bit WAV or Ogg Vorbis, tunes as WAV,
// Ogg Vorbis or standard MIDI.
#pragma once

#include <vector>

#include "catalogue.h"

namespace standin {

constexpr int kSampleRate = 22050;

// One note of a tune: a MIDI key (60 is middle C) or 0 for a rest.
struct Note {
  int key;
  int sixteenths;
};

struct Tune {
  std::vector<Note> notes;
  int beatsPerMinute = 120;
  int program = 0;  // General MIDI instrument
};

// Mono samples -1..1 at kSampleRate.
std::vector<float> RenderTone(double hertz, double seconds);
std::vector<float> RenderTune(const Tune& tune);

Bytes EncodeWav(const std::vector<float>& samples);
Bytes EncodeOgg(const std::vector<float>& samples);
Bytes EncodeMidi(const Tune& tune);

}  // namespace standin
