// The music and the file sound: streamed, looping without a gap or ending
// once, replaced by the next piece, and at the music volume.
#include "platform/audio/music_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth_worker.h"
#include "platform/midi_fixtures.h"
#include "platform/sound_fixtures.h"
#include "platform/watchdog.h"
#include "support/standin_data.h"

namespace {

using kit::Mixer;
using kit::MusicStream;
using sound_fixtures::RampSample;
using sound_fixtures::Tone;
using sound_fixtures::ToneAmplitude;

constexpr int kRate = 48000;

std::unique_ptr<MusicStream> RampStream(int rate, int frames, int period, bool loop) {
  std::string why;
  auto source = kit::OpenPcmSource(sound_fixtures::MakeRampWav(rate, frames, period), &why);
  EXPECT_TRUE(source) << why;
  return std::make_unique<MusicStream>(std::move(source), kRate, loop);
}

// A mixer whose Render feeds the streams itself, as on the headless backend.
struct MixerOnThisThread : Mixer {
  MixerOnThisThread() { SetGameThread(std::this_thread::get_id()); }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Mixer::Render(out.data(), frames);
    return out;
  }
};

TEST(MusicStream, ALoopingPieceWrapsWithoutAGap) {
  MixerOnThisThread mixer;
  mixer.ReplaceMusic(RampStream(kRate, 1000, 1000, true));
  auto out = mixer.Render(3500);
  for (int n = 0; n < 3500; ++n) {
    ASSERT_EQ(out[n * 2], RampSample(n % 1000, 1000)) << "frame " << n;
    ASSERT_EQ(out[n * 2 + 1], out[n * 2]) << "frame " << n;
  }
}

// A low part then a high one: which tone plays tells where the piece is.
constexpr double kLow = 330, kHigh = 1320;
constexpr double kLowSeconds = 0.25, kPieceSeconds = 0.6;

TEST(MusicStream, ALoopingPieceStartsOverFromItsFirstFrameInEveryFormat) {
  const std::vector<Tone> parts = {{44100, 1, kLowSeconds, kLow},
                                   {44100, 1, kPieceSeconds - kLowSeconds, kHigh}};
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } formats[] = {{"WAV", sound_fixtures::MakeWavPiece(parts, 16)},
                 {"Ogg Vorbis", sound_fixtures::MakeOggPiece(parts)},
                 {"MP3", sound_fixtures::MakeMp3Piece(parts)}};
  // 20 ms windows kept 40 ms clear of every change of tone, which the codecs
  // smear. The second would hear the high part were a loop to skip 0.1 s.
  const struct {
    double start;
    double tone;
  } windows[] = {{0.04, kLow}, {0.19, kLow}, {0.29, kHigh}, {0.54, kHigh}};
  const size_t pieceFrames = static_cast<size_t>(kPieceSeconds * kRate);
  const size_t windowFrames = kRate / 50;
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    std::string why;
    auto source = kit::OpenPcmSource(format.bytes, &why);
    ASSERT_TRUE(source) << why;
    MixerOnThisThread mixer;
    mixer.ReplaceMusic(std::make_unique<MusicStream>(std::move(source), kRate, true));
    auto out = mixer.Render(static_cast<int>(3 * pieceFrames));
    for (int pass = 0; pass < 3; ++pass)
      for (const auto& window : windows) {
        SCOPED_TRACE(testing::Message()
                     << "pass " << pass << ", " << std::lround(window.start * 1000) << " ms in, "
                     << window.tone << " Hz wanted");
        size_t first = pass * pieceFrames + static_cast<size_t>(window.start * kRate);
        double other = window.tone == kLow ? kHigh : kLow;
        EXPECT_GT(ToneAmplitude(out, first, windowFrames, window.tone, kRate), 0.4);
        EXPECT_LT(ToneAmplitude(out, first, windowFrames, other, kRate), 0.05);
      }
  }
}

TEST(MusicStream, AResampledLoopHasNoSilentFrameAtItsSeams) {
  MixerOnThisThread mixer;
  mixer.ReplaceMusic(RampStream(22050, 300, 300, true));
  auto out = mixer.Render(kRate);
  for (int n = 0; n < kRate; ++n) ASSERT_NE(out[n * 2], 0.0f) << "frame " << n;
}

TEST(MusicStream, APiecePlayedOnceEndsAfterItsLastFrame) {
  MixerOnThisThread mixer;
  auto stream = RampStream(kRate, 1000, 1000, false);
  MusicStream* playing = stream.get();
  mixer.ReplaceMusic(std::move(stream));
  auto out = mixer.Render(1500);
  EXPECT_EQ(out[999 * 2], RampSample(999, 1000));
  EXPECT_EQ(out[1000 * 2], 0.0f);
  EXPECT_EQ(out[1499 * 2], 0.0f);
  EXPECT_TRUE(playing->Finished());
}

TEST(MusicStream, TheNextPieceReplacesTheMusicFromItsStart) {
  MixerOnThisThread mixer;
  mixer.ReplaceMusic(RampStream(kRate, 5000, 5000, true));
  mixer.Render(700);
  mixer.ReplaceMusic(RampStream(kRate, 5000, 50, true));
  auto out = mixer.Render(100);
  for (int n = 0; n < 100; ++n) ASSERT_EQ(out[n * 2], RampSample(n, 50)) << "frame " << n;
  mixer.ReplaceMusic(nullptr);
  for (float v : mixer.Render(100)) ASSERT_EQ(v, 0.0f);
}

TEST(MusicStream, TheMusicVolumeAppliesFromTheNextBlockAndNotToTheFileSound) {
  MixerOnThisThread mixer;
  mixer.ReplaceMusic(RampStream(kRate, 1000, 1000, true));
  mixer.SetMusicGain(0.5f);
  auto out = mixer.Render(10);
  EXPECT_EQ(out[4], RampSample(2, 1000) * 0.5f);
  mixer.ReplaceMusic(nullptr);
  mixer.ReplaceFileSound(RampStream(kRate, 1000, 1000, true));
  EXPECT_EQ(mixer.Render(10)[4], RampSample(2, 1000));
  mixer.StopFileSound();
  for (float v : mixer.Render(100)) ASSERT_EQ(v, 0.0f);
}

// A source whose reading stands still until the test lets it go, as a
// decoder or a synthesiser that takes its time would.
class StalledSource final : public kit::PcmSource {
 public:
  int Channels() const override { return 2; }
  int Rate() const override { return kRate; }
  int Read(float* out, int frames) override {
    std::unique_lock lock(mutex_);
    reading_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    std::fill(out, out + frames * 2, 0.25f);
    return frames;
  }
  bool Rewind() override { return true; }

  // False when no read came within a bound for a hang, not for speed.
  bool WaitUntilReading() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return reading_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reading_ = false;
  bool released_ = false;
};

// The game thread changes the music while the feeding thread is inside the
// piece's decoder: it must not wait for the decoder to come back.
TEST(MusicStream, ReplacingOrStoppingAPieceNeverWaitsForItsDecoder) {
  Mixer mixer;
  auto source = std::make_unique<StalledSource>();
  StalledSource* stalled = source.get();
  mixer.ReplaceMusic(std::make_unique<MusicStream>(std::move(source), kRate, true));
  std::thread feeder([&] { mixer.FeedStreams(); });
  if (!stalled->WaitUntilReading()) {
    stalled->Release();
    feeder.join();
    FAIL() << "the feeding thread never read the piece";
  }
  auto changes = std::async(std::launch::async, [&] {
    mixer.ReplaceMusic(RampStream(kRate, 1000, 1000, true));
    mixer.ReplaceFileSound(nullptr);
    mixer.ReplaceMusic(nullptr);
  });
  // A bound for a hang, not for speed: the changes need no time at all.
  const bool returned = changes.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  stalled->Release();
  feeder.join();
  changes.wait();
  EXPECT_TRUE(returned) << "the music changes waited for the decoder";
}

class MidiMusic : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
      if (FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        soundFont_ = path;
        return;
      }
    GTEST_SKIP() << "no General MIDI soundfont installed";
  }

  // A piece that plays from its first frame: it is prepared and the
  // soundfont is in. What preparing it found goes to `verdict`.
  std::unique_ptr<kit::PcmSource> OpenSource(std::vector<uint8_t> midi, bool loop,
                                             std::string* verdict = nullptr) {
    std::string why;
    auto source = kit::OpenMidiSource(
        std::move(midi), kRate, loop, soundFont_,
        [verdict](bool, const std::string& found) {
          if (verdict) *verdict = found;
        },
        &why);
    EXPECT_TRUE(source) << why;
    EXPECT_TRUE(kit::WaitForMidi());
    return source;
  }

  std::unique_ptr<MusicStream> Open(std::vector<uint8_t> midi, bool loop) {
    auto source = OpenSource(std::move(midi), loop);
    return source ? std::make_unique<MusicStream>(std::move(source), kRate, loop) : nullptr;
  }

  static double Rms(kit::PcmSource& source, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    if (source.Read(out.data(), frames) != frames) return -1;
    return sound_fixtures::MeasureStereo(out, 0, static_cast<size_t>(frames)).rmsLeft;
  }

  std::string soundFont_;
};

TEST_F(MidiMusic, ANoteIsSynthesisedAndAOnceOnlyPieceDiesAway) {
  MixerOnThisThread mixer;
  auto stream = Open(sound_fixtures::MakeMidi(0.5), false);
  ASSERT_TRUE(stream);
  MusicStream* playing = stream.get();
  mixer.ReplaceMusic(std::move(stream));
  auto out = mixer.Render(kRate * 5);
  EXPECT_GT(sound_fixtures::MeasureStereo(out, 0, kRate / 2).rmsLeft, 0.003);
  EXPECT_EQ(sound_fixtures::MeasureStereo(out, kRate * 4, kRate).peak, 0.0);
  EXPECT_TRUE(playing->Finished());
}

TEST_F(MidiMusic, ALoopingPieceStartsOver) {
  MixerOnThisThread mixer;
  mixer.ReplaceMusic(Open(sound_fixtures::MakeMidi(0.25), true));
  auto out = mixer.Render(kRate * 5);
  EXPECT_GT(sound_fixtures::MeasureStereo(out, kRate * 4, kRate).rmsLeft, 0.003);
}

// The soundfont is read once: a later piece plays at once, and takes the
// synthesiser over from the one before, which reads as ended.
TEST_F(MidiMusic, ALaterPieceTakesTheSynthesiserOverWithoutReadingTheSoundfontAgain) {
  auto first = OpenSource(sound_fixtures::MakeMidi(2.0), true);
  ASSERT_TRUE(first);
  EXPECT_GT(Rms(*first, kRate / 4), 0.003);
  auto second = OpenSource(sound_fixtures::MakeMidi(2.0), true);
  ASSERT_TRUE(second);
  EXPECT_GT(Rms(*second, kRate / 4), 0.003);
  std::vector<float> out(1024 * 2);
  EXPECT_EQ(first->Read(out.data(), 1024), 0);
  EXPECT_FALSE(first->Rewind());
  first.reset();
  EXPECT_GT(Rms(*second, kRate / 4), 0.003);
}

// A piece started while an earlier one is still being prepared (behind a
// soundfont's read here) takes over at once: the earlier one never sounds.
TEST_F(MidiMusic, APieceReplacedWhileBeingPreparedNeverSounds) {
  const std::string dir = testsupport::FreshWorkDir("replaced-midi");
  const std::string soundFont = dir + "/replaced.sf2";
  std::filesystem::create_symlink(soundFont_, soundFont);
  kit::HoldSynthWorker(true);
  std::string why;
  auto stale =
      kit::OpenMidiSource(sound_fixtures::MakeMidi(2.0), kRate, true, soundFont, nullptr, &why);
  ASSERT_TRUE(stale) << why;
  kit::WaitUntilSynthWorkerHeld();
  std::vector<float> out(1024 * 2);
  EXPECT_EQ(stale->Read(out.data(), 1024), kit::PcmSource::kNotYet);
  auto next =
      kit::OpenMidiSource(sound_fixtures::MakeMidi(2.0), kRate, true, soundFont, nullptr, &why);
  ASSERT_TRUE(next) << why;
  kit::HoldSynthWorker(false);
  ASSERT_TRUE(kit::WaitForMidi());
  EXPECT_EQ(stale->Read(out.data(), 1024), 0);
  EXPECT_GT(Rms(*next, kRate / 4), 0.003);
  std::filesystem::remove_all(dir);
}

// A soundfont read given up at a stop leaves the synthesiser made before,
// at its own rate: a piece asked of it plays at that rate.
TEST_F(MidiMusic, AReadGivenUpLeavesTheSynthesiserBeforeAtItsRate) {
  const std::string dir = testsupport::FreshWorkDir("given-up-read");
  const std::string before = dir + "/before.sf2";
  const std::string given = dir + "/given-up.sf2";
  std::filesystem::create_symlink(soundFont_, before);
  std::filesystem::create_symlink(soundFont_, given);
  std::string why;
  auto first =
      kit::OpenMidiSource(sound_fixtures::MakeMidi(1.0), 22050, true, before, nullptr, &why);
  ASSERT_TRUE(first) << why;
  ASSERT_TRUE(kit::WaitForMidi());
  kit::HoldSynthWorker(true);
  auto stopped =
      kit::OpenMidiSource(sound_fixtures::MakeMidi(1.0), kRate, true, given, nullptr, &why);
  ASSERT_TRUE(stopped) << why;
  kit::WaitUntilSynthWorkerHeld();
  kit::StopSynthWorker();
  kit::HoldSynthWorker(false);
  EXPECT_EQ(kit::SoundFontAskedFor(), before);
  auto again =
      kit::OpenMidiSource(sound_fixtures::MakeMidi(1.0), kRate, true, before, nullptr, &why);
  ASSERT_TRUE(again) << why;
  EXPECT_EQ(again->Rate(), 22050);
  ASSERT_TRUE(kit::WaitForMidi());
  EXPECT_GT(Rms(*again, 22050 / 4), 0.003);
  std::filesystem::remove_all(dir);
}

// Looped, a piece of no length would be started over many times a read;
// whatever it was asked for, it plays once, and the worker says why.
TEST_F(MidiMusic, APieceThatCannotLoopPlaysOnceAndEnds) {
  testsupport::Watchdog watchdog("rendering MIDI pieces that cannot loop");
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* why;
  } pieces[] = {
      {"a track holding only its end", midi_fixtures::EndOnly(), "it strikes no note"},
      {"a note that lasts no time", midi_fixtures::MidiFile({midi_fixtures::NoteTrack(0)}),
       "it lasts almost no time"},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    std::string why;
    auto source = OpenSource(piece.file, true, &why);
    ASSERT_TRUE(source);
    EXPECT_EQ(why, piece.why);
    auto stream = std::make_unique<MusicStream>(std::move(source), kRate, true);
    MusicStream* playing = stream.get();
    MixerOnThisThread mixer;
    mixer.ReplaceMusic(std::move(stream));
    // Its last notes ring on for 3 s at most.
    mixer.Render(kRate * 4);
    EXPECT_TRUE(playing->Finished());
  }
}

TEST(MidiFile, DamagedOrTruncatedFilesAreRefusedAndTheRiffWrapperIsOpened) {
  auto midi = sound_fixtures::MakeMidi(0.5);
  size_t offset = 0, length = 0;
  EXPECT_TRUE(kit::FindMidiFile(midi.data(), midi.size(), &offset, &length));
  std::vector<uint8_t> cut(midi.begin(), midi.end() - 3);
  EXPECT_FALSE(kit::FindMidiFile(cut.data(), cut.size(), &offset, &length));
  std::vector<uint8_t> noTracks(midi.begin(), midi.begin() + 14);
  EXPECT_FALSE(kit::FindMidiFile(noTracks.data(), noTracks.size(), &offset, &length));
  std::vector<uint8_t> badFormat = midi;
  badFormat[9] = 7;
  EXPECT_FALSE(kit::FindMidiFile(badFormat.data(), badFormat.size(), &offset, &length));

  // Its data chunk after a chunk of 3 bytes and the byte that pads it.
  const std::vector<uint8_t> riff = midi_fixtures::RiffWrapped(midi);
  EXPECT_EQ(kit::SniffSoundFormat(riff.data(), riff.size()), kit::SoundFormat::kMidi);
  ASSERT_TRUE(kit::FindMidiFile(riff.data(), riff.size(), &offset, &length));
  EXPECT_EQ(offset, 32u);
  EXPECT_EQ(length, midi.size());
}

}  // namespace
