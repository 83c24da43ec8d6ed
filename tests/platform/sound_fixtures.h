// Sound files made by the tests: short sine tones in WAV, Ogg Vorbis and
// MP3, a few notes of MIDI, and a way to measure what came out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_fixtures {

struct Tone {
  int rate = 44100;
  int channels = 1;
  double seconds = 0.25;
  double frequency = 440.0;
  double amplitude = 0.5;
};

std::vector<uint8_t> MakeWav(const Tone& tone, int bits);
std::vector<uint8_t> MakeOgg(const Tone& tone);
std::vector<uint8_t> MakeMp3(const Tone& tone);
// Tones one after another, sharing the first one's rate and channels: a
// piece whose parts tell which part of it is playing.
std::vector<uint8_t> MakeWavPiece(const std::vector<Tone>& parts, int bits);
std::vector<uint8_t> MakeOggPiece(const std::vector<Tone>& parts);
std::vector<uint8_t> MakeMp3Piece(const std::vector<Tone>& parts);
// An Ogg Vorbis piece whose header claims `declaredRate` frames a second,
// whatever rate it was encoded at.
std::vector<uint8_t> MakeOggDeclaringRate(const std::vector<Tone>& parts, uint32_t declaredRate);
// Pieces that open and play, then meet damage their headers cannot tell:
// the Ogg one fails the checksum of a page in its middle, the MP3 one has
// a run of zero bytes there, longer than the decoder searches for the
// next frame. Both are mono at 22050 Hz.
std::vector<uint8_t> MakeOggDamagedPartWay();
std::vector<uint8_t> MakeMp3DamagedPartWay();
// One track: a middle C on a piano for `seconds`, then the end of track.
std::vector<uint8_t> MakeMidi(double seconds);

// Samples as a WAV stores them: each the low bits/8 bytes of its word,
// little-endian, channels interleaved. Format 1 is integer PCM, 3 float;
// `extensible` writes the extensible header with the format in its subformat.
struct RawSamples {
  int format = 1;
  int bits = 16;
  int channels = 1;
  bool extensible = false;
  std::vector<uint32_t> samples;
};
// A WAV at 8000 Hz holding exactly these samples.
std::vector<uint8_t> MakeWavOfSamples(const RawSamples& raw);
// The word a 32-bit float sample is stored as.
uint32_t FloatBits(float value);

// A mono 16-bit WAV whose sample n is RampSample(n, period): never zero,
// and every frame of a period differs from its neighbours, so seams and
// gaps show.
std::vector<uint8_t> MakeRampWav(int rate, int frames, int period);
float RampSample(int n, int period);

struct Measure {
  double rmsLeft = 0;
  double rmsRight = 0;
  double peak = 0;
  int crossingsLeft = 0;  // sign changes of the left channel
};
// Over stereo frames [first, first + count).
Measure MeasureStereo(const std::vector<float>& samples, size_t first, size_t count);
// The amplitude of the left channel's component at `frequency` over stereo
// frames [first, first + count) played at `rate` frames a second.
double ToneAmplitude(const std::vector<float>& samples, size_t first, size_t count,
                     double frequency, int rate);

}  // namespace sound_fixtures
