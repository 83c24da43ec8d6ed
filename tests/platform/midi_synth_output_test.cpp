// The sequencer on the real synthesiser with the small soundfont: every pass
// of a looping piece sounds as the first, whatever the piece leaves its
// channels in at its end, and the notes sounding at the loop point ring out
// rather than stop or hang on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_output.h"
#include "platform/midi_fixtures.h"

namespace kit {

// A failed comparison shows the channel in words.
void PrintTo(const SynthChannel& channel, std::ostream* out) {
  *out << "{bend " << channel.bend << ", range " << channel.bendRange << ", bank " << channel.bank
       << ", program " << channel.program;
  for (size_t number = 0; number < channel.controllers.size(); ++number)
    if (channel.controllers[number] != 0)
      *out << ", cc" << number << " " << channel.controllers[number];
  *out << "}";
}

}  // namespace kit

namespace {

using midi_fixtures::Bytes;
using midi_fixtures::MidiFile;
using midi_fixtures::Track;

constexpr int kRate = 48000;
constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Handing over takes no time on this clock, so that what is heard does not
// hang on how busy the machine is.
uint64_t StoppedClock() {
  return 0;
}

std::shared_ptr<const kit::MidiPrepared> Prepared(const Bytes& file) {
  auto piece = std::make_shared<kit::MidiPrepared>();
  std::string why;
  EXPECT_TRUE(kit::PrepareMidiPiece(file.data(), file.size(), kRate, piece.get(), &why)) << why;
  return piece;
}

double Decibels(const std::vector<float>& sound, size_t from, size_t to) {
  double sum = 0;
  for (size_t frame = from; frame < to; ++frame) sum += sound[frame * 2] * sound[frame * 2];
  return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-20);
}

// The left channel's pitch between 100 and 1,000 Hz: the period at which
// the sound is most like itself.
double Hertz(const std::vector<float>& sound, size_t from, size_t to) {
  size_t best = 0;
  double bestLikeness = -1;
  for (size_t period = kRate / 1000; period <= kRate / 100; ++period) {
    double likeness = 0;
    for (size_t frame = from; frame + period < to; ++frame)
      likeness += sound[frame * 2] * sound[(frame + period) * 2];
    if (likeness > bestLikeness) {
      bestLikeness = likeness;
      best = period;
    }
  }
  return static_cast<double>(kRate) / static_cast<double>(best);
}

class SynthOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSmallSoundFont)) GTEST_SKIP() << "no small soundfont installed";
    std::string failure;
    made_ = kit::MakeSynth(kSmallSoundFont, kRate, &failure);
    ASSERT_NE(made_.synth, nullptr) << failure;
    start_ = kit::ResetSynth(made_.synth);
  }
  void TearDown() override { kit::FreeSynth(made_); }

  int Voices() { return fluid_synth_get_active_voice_count(made_.synth); }
  // Those whose notes are held by their keys or a pedal.
  int HeldVoices() {
    fluid_voice_t* voices[257] = {};
    fluid_synth_get_voicelist(made_.synth, voices, 256, -1);
    int held = 0;
    for (int i = 0; voices[i]; ++i)
      held += fluid_voice_is_on(voices[i]) || fluid_voice_is_sustained(voices[i]) ||
              fluid_voice_is_sostenuto(voices[i]);
    return held;
  }

  // What one pass of a looping piece sounded like.
  struct Pass {
    std::vector<float> sound;
    kit::SynthChannels channels;  // `at` frames in
    int voices = 0;               // the same
  };

  // Plays `file` over and over for `passes` passes.
  std::vector<Pass> PlayPasses(const Bytes& file, int passes, size_t at) {
    const auto piece = Prepared(file);
    kit::MidiSequencer sequencer(piece, true, StoppedClock);
    kit::SynthOutput output(made_.synth, &start_);
    std::vector<Pass> played(static_cast<size_t>(passes));
    const auto frames = static_cast<size_t>(piece->endFrame);
    for (Pass& pass : played) {
      pass.sound.resize(frames * 2);
      EXPECT_EQ(sequencer.Read(&output, pass.sound.data(), static_cast<int>(at)),
                static_cast<int>(at));
      pass.channels = kit::ReadSynthChannels(made_.synth);
      pass.voices = Voices();
      const int rest = static_cast<int>(frames - at);
      EXPECT_EQ(sequencer.Read(&output, pass.sound.data() + at * 2, rest), rest);
    }
    return played;
  }

  kit::SynthMade made_;
  kit::SynthChannels start_;
};

// Pieces that leave their channels otherwise than they found them, 480 ticks
// to a second: each pass's pitch, level, instrument and channels are the
// first pass's.
TEST_F(SynthOutputTest, EveryPassOfALoopSoundsAsTheFirst) {
  const struct {
    const char* name;
    Bytes file;
    size_t from, to;  // frames of each pass measured
    bool pitched;
  } pieces[] = {
      {"a lead that bends up and turns its volume down after its note",
       MidiFile({Track({0x00, 0xC0, 80,   0x00, 0x90, 69,   100,  0x83, 0x60, 0x80, 69,
                        64,   0x81, 0x5C, 0xE0, 0x7F, 0x7F, 0x00, 0xB0, 7,    30},
                       260)}),
       2400, 21600, true},
      {"a piano that ends with its sustain pedal down",
       MidiFile({Track(
           {0x00, 0xC1, 0, 0x00, 0x91, 60, 100, 0x30, 0x81, 60, 64, 0x86, 0x54, 0xB1, 64, 127},
           60)}),
       14400, 43200, false},
      {"a lead bent by half its range that ends as a violin with a range of an octave",
       MidiFile({Track({0x00, 0xC0, 80,   0x00, 0xE0, 0,    0x60, 0x00, 0x90, 69,   100,
                        0x83, 0x60, 0x80, 69,   64,   0x82, 0x04, 0xC0, 40,   0x00, 0xB0,
                        101,  0,    0x00, 0xB0, 100,  0,    0x00, 0xB0, 6,    12},
                       60)}),
       2400, 21600, true},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    start_ = kit::ResetSynth(made_.synth);
    const std::vector<Pass> passes = PlayPasses(piece.file, 3, 12000);
    const Pass& first = passes[0];
    for (size_t pass = 1; pass < passes.size(); ++pass) {
      SCOPED_TRACE(pass);
      EXPECT_EQ(passes[pass].channels, first.channels);
      EXPECT_EQ(passes[pass].voices, first.voices);
      EXPECT_NEAR(Decibels(passes[pass].sound, piece.from, piece.to),
                  Decibels(first.sound, piece.from, piece.to), 1.0);
      if (piece.pitched) {
        EXPECT_NEAR(Hertz(passes[pass].sound, piece.from, piece.to),
                    Hertz(first.sound, piece.from, piece.to), 5.0);
      }
    }
  }
}

// An organ note struck half-way through a piece of 2 s and never let go: at
// the loop point it is let go, and rings out its release (some 0.7 s)
// instead of stopping with a click or sounding on.
TEST_F(SynthOutputTest, ANoteHeldAtTheLoopPointRingsOutAndEnds) {
  const Bytes file = MidiFile({Track({0x00, 0xC0, 19, 0x87, 0x40, 0x90, 60, 100}, 960)});
  const std::vector<Pass> passes = PlayPasses(file, 3, 43200);
  for (size_t pass = 1; pass < passes.size(); ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(passes[pass].voices, 0) << "a note sounds on from the pass before";
    EXPECT_GT(Decibels(passes[pass].sound, 0, 128),
              Decibels(passes[pass - 1].sound, 2 * kRate - 128, 2 * kRate) - 6)
        << "the note stops at the loop point";
  }
}

// Every channel changed every way, its notes held by keys and pedals, is
// brought back to where the piece found it; the notes ring out.
TEST_F(SynthOutputTest, RestartingBringsEveryChannelBackAndLetsItsNotesGo) {
  fluid_synth_t* synth = made_.synth;
  kit::SynthOutput output(synth, &start_);
  for (int channel = 0; channel < kit::kMidiChannels; ++channel) {
    fluid_synth_program_change(synth, channel, 19);
    for (int key = 60; key < 64; ++key) fluid_synth_noteon(synth, channel, key, 100);
    for (int number = 0; number < 120; ++number)
      if (number != 96 && number != 97) fluid_synth_cc(synth, channel, number, 77);
    fluid_synth_pitch_bend(synth, channel, 100);
    fluid_synth_pitch_wheel_sens(synth, channel, 12);
    fluid_synth_bank_select(synth, channel, 1);
    fluid_synth_program_change(synth, channel, 5);
  }
  std::vector<float> sound(2 * 2048);
  ASSERT_TRUE(output.Render(sound.data(), 2048));
  ASSERT_GT(HeldVoices(), 0);
  output.RestartChannels();
  EXPECT_EQ(kit::ReadSynthChannels(synth), start_);
  EXPECT_EQ(HeldVoices(), 0);
  EXPECT_GT(Voices(), 0) << "the notes stopped dead";
}

// A note-on of velocity 0 lets an organ's note go as a note-off does.
TEST_F(SynthOutputTest, ANoteOnOfVelocityZeroLetsTheNoteGo) {
  for (const uint8_t letGo : {0x80, 0x90}) {
    SCOPED_TRACE(letGo);
    start_ = kit::ResetSynth(made_.synth);
    const auto piece = Prepared(
        MidiFile({Track({0x00, 0xC0, 19, 0x00, 0x90, 60, 100, 0x81, 0x70, letGo, 60, 0}, 960)}));
    EXPECT_EQ(piece->notes, 1u);
    kit::MidiSequencer sequencer(piece, false, StoppedClock);
    kit::SynthOutput output(made_.synth, &start_);
    std::vector<float> sound(2 * kRate);
    ASSERT_EQ(sequencer.Read(&output, sound.data(), kRate), kRate);
    EXPECT_FALSE(output.Sounding());
    EXPECT_EQ(Voices(), 0);
  }
}

}  // namespace
