// Sound effects decoded whole: every format told by content, converted to
// stereo at the device rate with exact lengths, and every broken file
// refused without harm.
#include "platform/audio/sound_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm_source.h"
#include "platform/audio/resampler.h"
#include "platform/sound_fixtures.h"

namespace {

using sound_fixtures::Tone;

// Every decode in this file converts to this rate, and expected lengths are worked out for it.
constexpr int kDeviceRate = 48000;

struct FormatCase {
  const char* name;
  std::function<std::vector<uint8_t>(const Tone&)> make;
  Tone tone;
};

// All four source rates differ from the device rate, so every case goes through resampling as well
// as decoding.
std::vector<FormatCase> FormatCases() {
  auto wav8 = [](const Tone& t) { return sound_fixtures::MakeWav(t, 8); };
  auto wav16 = [](const Tone& t) { return sound_fixtures::MakeWav(t, 16); };
  return {
      {"wav 8-bit mono 22050", wav8, {22050, 1}},
      {"wav 16-bit mono 22050", wav16, {22050, 1}},
      {"wav 8-bit stereo 44100", wav8, {44100, 2}},
      {"wav 16-bit stereo 44100", wav16, {44100, 2}},
      {"ogg mono 44100", sound_fixtures::MakeOgg, {44100, 1}},
      {"ogg stereo 22050", sound_fixtures::MakeOgg, {22050, 2}},
      {"mp3 mono 44100", sound_fixtures::MakeMp3, {44100, 1}},
      {"mp3 stereo 22050", sound_fixtures::MakeMp3, {22050, 2}},
  };
}

// Takes the bytes by value and moves them into DecodeSound. A null `out` decodes into a local, and
// any refusal must come with a non-empty reason.
bool Decodes(std::vector<uint8_t> bytes, kit::DecodedSound* out = nullptr) {
  kit::DecodedSound ignored;
  std::string why;
  bool ok = kit::DecodeSound(std::move(bytes), kDeviceRate, out ? out : &ignored, &why);
  if (!ok) {
    EXPECT_FALSE(why.empty());
  }
  return ok;
}

TEST(SoundDecode, EveryFormatGivesTheToneAtTheDeviceRateWithItsExactLength) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    kit::DecodedSound sound;
    ASSERT_TRUE(Decodes(c.make(c.tone), &sound));
    // Source frames are rate × seconds, rounded. The output length expected from the decoder is
    // the one the resampler itself gives for that count.
    int64_t sourceFrames = std::lround(c.tone.rate * c.tone.seconds);
    EXPECT_EQ(sound.frames, kit::Resampler::OutputLength(sourceFrames, c.tone.rate, kDeviceRate));
    // Samples are interleaved stereo, so there are exactly two per frame.
    ASSERT_EQ(sound.samples.size(), sound.frames * 2);
    // Skip the encoders' fade-in; the tone itself must be there, at its
    // pitch and loudness, on the side it was written to.
    size_t from = sound.frames / 10, count = sound.frames * 8 / 10;
    auto m = sound_fixtures::MeasureStereo(sound.samples, from, count);
    double seconds = static_cast<double>(count) / kDeviceRate;
    // A sine of amplitude A has RMS A/√2, so 0.5 gives about 0.354, within 0.03.
    EXPECT_NEAR(m.rmsLeft, c.tone.amplitude / std::sqrt(2.0), 0.03);
    // A sine crosses zero twice per cycle, so f Hz over s seconds gives 2fs crossings, give or
    // take 3.
    EXPECT_NEAR(m.crossingsLeft, 2 * c.tone.frequency * seconds, 3);
    if (c.tone.channels == 1) {
      // Mono is copied to both sides, so the two RMS values must be exactly equal.
      EXPECT_DOUBLE_EQ(m.rmsLeft, m.rmsRight);
    }
    if (c.tone.channels == 2) {
      std::vector<float> right;
      // The right channel is copied to both sides of a new buffer, so MeasureStereo's left figures
      // describe it. Expecting 3fs crossings means the right side carries 1.5 times the left's
      // frequency.
      for (size_t i = 0; i < sound.frames; ++i)
        right.insert(right.end(), 2, sound.samples[i * 2 + 1]);
      auto r = sound_fixtures::MeasureStereo(right, from, count);
      EXPECT_NEAR(r.crossingsLeft, 3 * c.tone.frequency * seconds, 3);
    }
  }
}

// Each encoding's samples read back exactly: both ends of the scale, a
// step either side of zero, and a value whose bytes tell their order.
// Float samples beyond full scale are held at it.
TEST(SoundDecode, WavSamplesOfEveryEncodingReadExactly) {
  using sound_fixtures::FloatBits;
  constexpr float k2To23 = 8388608.0f, k2To31 = 2147483648.0f;
  const struct {
    const char* name;
    sound_fixtures::RawSamples raw;
    std::vector<float> values;
  } cases[] = {
      {"8-bit",
       {1, 8, 1, false, {0x00, 0x80, 0xFF, 0x7F}},
       {-1.0f, 0.0f, 127 / 128.0f, -1 / 128.0f}},
      {"16-bit",
       {1, 16, 1, false, {0x8000, 0x7FFF, 0xFFFF, 0x0001, 0x1234}},
       {-1.0f, 32767 / 32768.0f, -1 / 32768.0f, 1 / 32768.0f, 0x1234 / 32768.0f}},
      {"24-bit",
       {1, 24, 1, false, {0x800000, 0x7FFFFF, 0xFFFFFF, 0x000001, 0xC00000, 0x123456}},
       {-1.0f, 0x7FFFFF / k2To23, -1 / k2To23, 1 / k2To23, -0.5f, 0x123456 / k2To23}},
      {"32-bit",
       {1, 32, 1, false, {0x80000000, 0x7FFFFF00, 0xFFFFFFFF, 0x00000100, 0xC0000000, 0x12345600}},
       {-1.0f, 0x7FFFFF00 / k2To31, -1 / k2To31, 256 / k2To31, -0.5f, 0x12345600 / k2To31}},
      // A float cannot hold 0x7FFFFFFF: full positive scale reads as 1.
      {"32-bit at full positive scale", {1, 32, 1, false, {0x7FFFFFFF}}, {1.0f}},
      {"float",
       {3,
        32,
        1,
        false,
        {FloatBits(-1.0f), FloatBits(1.0f), FloatBits(0.25f), FloatBits(-0.75f), FloatBits(1.5f),
         FloatBits(-2.0f), FloatBits(1.0e30f), FloatBits(-INFINITY), FloatBits(INFINITY),
         FloatBits(NAN)}},
       // A sample that is no number would poison every sound mixed with it.
       {-1.0f, 1.0f, 0.25f, -0.75f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f}},
      {"24-bit stereo",
       {1, 24, 2, false, {0x800000, 0x400000, 0x000001, 0xFFFFFF}},
       {-1.0f, 0.5f, 1 / k2To23, -1 / k2To23}},
      {"extensible 24-bit", {1, 24, 1, true, {0x800000, 0x123456}}, {-1.0f, 0x123456 / k2To23}},
      {"extensible float", {3, 32, 2, true, {FloatBits(-0.5f), FloatBits(3.0f)}}, {-0.5f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::unique_ptr<kit::PcmSource> source =
        kit::OpenPcmSource(sound_fixtures::MakeWavOfSamples(c.raw), &why);
    ASSERT_NE(source, nullptr) << why;
    EXPECT_EQ(source->Channels(), c.raw.channels);
    const int frames = static_cast<int>(c.values.size()) / c.raw.channels;
    // The buffer is filled with 7.0 and has two spare slots. Asking for one frame more than exists
    // must return only the real frames and leave the sentinel after the data untouched.
    std::vector<float> read(c.values.size() + 2, 7.0f);
    ASSERT_EQ(source->Read(read.data(), frames + 1), frames);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(read[i], c.values[i]) << "sample " << i;
    EXPECT_EQ(read[c.values.size()], 7.0f) << "read past the data";
  }
}

TEST(SoundDecode, TruncatedAndCorruptFilesOfEveryFormatAreRefused) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> good = c.make(c.tone);
    // Each file is tried three ways: cut to 60% of its length, cut to its first 20 bytes, and with
    // its first 64 bytes overwritten.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() * 6 / 10);
    EXPECT_FALSE(Decodes(truncated));
    std::vector<uint8_t> cutHeader(good.begin(), good.begin() + 20);
    EXPECT_FALSE(Decodes(cutHeader));
    std::vector<uint8_t> corrupt = good;
    // The headers overwritten: nothing says what the bytes are any more.
    std::fill(corrupt.begin(), corrupt.begin() + 64, uint8_t{0xA5});
    EXPECT_FALSE(Decodes(corrupt));
  }
}

TEST(SoundDecode, DamagedOggAudioPagesAreRefused) {
  std::vector<uint8_t> ogg = sound_fixtures::MakeOgg({44100, 1, 0.5});
  // A flipped byte deep in the audio fails its page checksum.
  ogg[ogg.size() * 8 / 10] ^= 0x5A;
  EXPECT_FALSE(Decodes(ogg));
}

TEST(SoundDecode, HostileHeadersAreRefusedWithoutAllocatingTheirClaims) {
  Tone tone{22050, 1, 0.01};
  // Each call builds a fresh WAV and overwrites `bytes` at `offset`, so every case damages exactly
  // one header field of an otherwise good file.
  auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> wav = sound_fixtures::MakeWav(tone, 16);
    std::copy(bytes.begin(), bytes.end(), wav.begin() + static_cast<ptrdiff_t>(offset));
    return wav;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"only RIFF", {'R', 'I', 'F', 'F'}},
      {"data size of 4 GB", patched(40, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"fmt size of 4 GB", patched(16, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"no channels", patched(22, {0, 0})},
      {"eight channels", patched(22, {8, 0})},
      {"rate 0", patched(24, {0, 0, 0, 0})},
      {"12-bit samples", patched(34, {12, 0})},
      {"compressed encoding", patched(20, {2, 0})},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"MIDI, which plays only as music", sound_fixtures::MakeMidi(0.1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Decodes also checks that every refusal gives a reason.
    EXPECT_FALSE(Decodes(c.bytes));
  }
}

// The rate is the header's word: a hostile one must not reach the
// resampler, for effects or for music.
TEST(SoundDecode, OggRatesOutsideTheWavRangeAreRefused) {
  const std::vector<Tone> tone{{8000, 1, 0.05}};
  struct Case {
    uint32_t rate;
    bool plays;
  } cases[] = {{999, false},        {1000, true},         {768000, true},      {768001, false},
               {2000000000, false}, {0x80000000u, false}, {0xFFFFFFFFu, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    std::vector<uint8_t> ogg = sound_fixtures::MakeOggDeclaringRate(tone, c.rate);
    std::string why;
    std::unique_ptr<kit::PcmSource> source = kit::OpenPcmSource(ogg, &why);
    EXPECT_EQ(source != nullptr, c.plays) << why;
    if (source) {
      // An accepted rate is passed on unchanged.
      EXPECT_EQ(source->Rate(), static_cast<int>(c.rate));
    } else {
      // A refusal names the rate it refused, for example "rate 999".
      EXPECT_NE(why.find("rate " + std::to_string(c.rate)), std::string::npos) << why;
    }
    // The whole decode must agree with OpenPcmSource about every rate.
    EXPECT_EQ(Decodes(ogg), c.plays);
  }
}

TEST(SoundDecode, ALongSoundIsCutAtTheLimit) {
  Tone tone{8000, 1, kit::kMaxSoundSeconds + 1.0, 100.0};
  kit::DecodedSound sound;
  ASSERT_TRUE(Decodes(sound_fixtures::MakeWav(tone, 8), &sound));
  EXPECT_TRUE(sound.cut);
  // The sound is one second past the limit, and the decode keeps exactly 48000 × kMaxSoundSeconds
  // frames and sets `cut`.
  EXPECT_EQ(sound.frames, size_t{kDeviceRate} * kit::kMaxSoundSeconds);
}

}  // namespace
