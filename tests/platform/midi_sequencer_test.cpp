// The sequencer on an output that counts what it is handed: dense pieces as
// real music makes them play whole and keep their loop, and no read hands
// over more than its budget, however many messages fall due at once.
#include "platform/audio/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/midi_fixtures.h"

namespace {

using kit::MidiSequencer;
using midi_fixtures::Bytes;
using midi_fixtures::MidiFile;
using midi_fixtures::Track;

constexpr int kRate = 48000;
constexpr int kReadFrames = 1024;

std::shared_ptr<const kit::MidiPrepared> Prepared(const Bytes& file) {
  auto piece = std::make_shared<kit::MidiPrepared>();
  size_t offset = 0;
  size_t length = 0;
  std::string why;
  EXPECT_TRUE(kit::FindMidiFile(file.data(), file.size(), &offset, &length));
  EXPECT_TRUE(kit::PrepareMidiPiece(file.data() + offset, length, kRate, piece.get(), &why)) << why;
  return piece;
}

// Checks that the messages come in the piece's order, pass after pass, none
// left out, and notes when each came and how many came in a read.
class CountingOutput final : public kit::MidiOutput {
 public:
  explicit CountingOutput(std::shared_ptr<const kit::MidiPrepared> piece)
      : piece_(std::move(piece)) {}

  void Channel(const kit::MidiMessage& message) override {
    const kit::MidiMessage& expected = piece_->messages[handed % piece_->messages.size()];
    outOfOrder += message.status != expected.status || message.data[0] != expected.data[0] ||
                  message.data[1] != expected.data[1];
    Count();
  }
  void SystemExclusive(const uint8_t*, size_t) override {
    outOfOrder += piece_->messages[handed % piece_->messages.size()].status != 0xF0;
    Count();
  }
  bool Render(float* out, int frames) override {
    std::fill(out, out + frames * 2, 0.0f);
    rendered += static_cast<uint64_t>(frames);
    return true;
  }
  void CountVoices(int voices[kit::kMidiChannels]) override {
    std::fill(voices, voices + kit::kMidiChannels, voicesOnEachChannel);
  }

  // Reads kReadFrames frames at a time until `until` frames have been read.
  void ReadUntil(MidiSequencer* sequencer, uint64_t until) {
    std::vector<float> out(kReadFrames * 2);
    while (rendered < until) {
      handedThisRead = 0;
      ASSERT_EQ(sequencer->Read(this, out.data(), kReadFrames), kReadFrames);
      mostInARead = std::max(mostInARead, handedThisRead);
    }
  }

  size_t handed = 0;
  size_t outOfOrder = 0;
  uint64_t rendered = 0;
  // The frame at whose step the first message of each pass came.
  std::vector<uint64_t> passStarts;
  int handedThisRead = 0;
  int mostInARead = 0;
  int voicesOnEachChannel = 0;

 private:
  void Count() {
    if (handed % piece_->messages.size() == 0) passStarts.push_back(rendered);
    ++handed;
    ++handedThisRead;
  }

  std::shared_ptr<const kit::MidiPrepared> piece_;
};

// With some 100 voices sounding, spread over the channels.
TEST(MidiSequencer, DensePiecesPlayWholeAndKeepTheirLoop) {
  for (const auto& dense : midi_fixtures::DensePieces()) {
    SCOPED_TRACE(dense.name);
    const auto piece = Prepared(dense.bytes);
    ASSERT_TRUE(kit::MidiPieceLoops(*piece));
    MidiSequencer sequencer(piece, true);
    CountingOutput output(piece);
    output.voicesOnEachChannel = 6;
    output.ReadUntil(&sequencer, 2 * piece->endFrame + kRate);
    EXPECT_EQ(output.outOfOrder, 0u);
    EXPECT_GE(output.handed, 2 * piece->messages.size());
    // Each pass starts in the step that holds the end of the one before.
    ASSERT_GE(output.passStarts.size(), 3u);
    for (size_t pass = 0; pass < 3; ++pass) {
      EXPECT_LE(output.passStarts[pass], pass * piece->endFrame) << pass;
      EXPECT_GT(output.passStarts[pass] + 64, pass * piece->endFrame) << pass;
    }
  }
}

// Bursts of what costs the synthesiser most: a read hands over no more of
// them than its budget pays for, and each read pays for a good part of it.
TEST(MidiSequencer, AReadHandsOverNoMoreThanItsBudgetPaysFor) {
  Bytes controllers;
  Bytes resets;
  for (int i = 0; i < 20000; ++i) controllers.insert(controllers.end(), {0x00, 0xB0, 7, 100});
  for (int i = 0; i < 2000; ++i)
    resets.insert(resets.end(), {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  const struct {
    const char* name;
    Bytes events;
    int voices;  // on each channel
    int most;    // a read may hand over
  } bursts[] = {
      {"notes", midi_fixtures::Chord(100000), 0,
       MidiSequencer::kReadBudget / MidiSequencer::kNoteCost},
      {"controllers on sounding voices", controllers, 256,
       MidiSequencer::kReadBudget / (1 + 256 / MidiSequencer::kVoicesPerCost)},
      {"controllers on silent channels", controllers, 0, MidiSequencer::kReadBudget},
      {"GM resets", resets, 0, MidiSequencer::kReadBudget / MidiSequencer::kSysexCost},
  };
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.name);
    const auto piece = Prepared(MidiFile({Track(burst.events)}));
    MidiSequencer sequencer(piece, false);
    CountingOutput output(piece);
    output.voicesOnEachChannel = burst.voices;
    output.ReadUntil(&sequencer, 3 * kReadFrames);
    EXPECT_LE(output.mostInARead, burst.most);
    EXPECT_GE(output.mostInARead, burst.most * 9 / 10);
    EXPECT_EQ(output.outOfOrder, 0u);
  }
}

// A read counts the voices its notes start: controllers after a chord on
// the chord's channel cost what they cost on a full channel.
TEST(MidiSequencer, NotesStruckInAReadMakeTheControllersAfterThemDearer) {
  Bytes events = midi_fixtures::Chord(128);
  for (int i = 0; i < 10000; ++i) events.insert(events.end(), {0x00, 0xB0, 7, 100});
  const auto piece = Prepared(MidiFile({Track(events)}));
  MidiSequencer sequencer(piece, false);
  CountingOutput output(piece);
  output.ReadUntil(&sequencer, kReadFrames);
  const int afterTheChord = MidiSequencer::kReadBudget - 128 * MidiSequencer::kNoteCost;
  EXPECT_LE(output.handed, 128u + afterTheChord / (1 + 256 / MidiSequencer::kVoicesPerCost));
}

// A burst of notes at once is handed over late, all of it when that is
// over within the time a message may be late; beyond that the rest is
// dropped, so that what follows comes on time.
TEST(MidiSequencer, WhatFallsTooFarBehindIsDropped) {
  const int notesARead = MidiSequencer::kReadBudget / MidiSequencer::kNoteCost;
  const int readsInTime = kRate * MidiSequencer::kMaxLateMillis / 1000 / kReadFrames;
  const struct {
    int notes;
    bool whole;
  } bursts[] = {{notesARead * readsInTime * 9 / 10, true}, {100000, false}};
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.notes);
    // Then one more note 2 s later (960 ticks to the second).
    Bytes events = midi_fixtures::Chord(burst.notes);
    events.insert(events.end(), {0x8F, 0x00, 0x90, 72, 100});
    const auto piece = Prepared(MidiFile({Track(events)}));
    MidiSequencer sequencer(piece, false);
    CountingOutput output(piece);
    output.ReadUntil(&sequencer, 2 * kRate - kReadFrames);
    EXPECT_EQ(output.outOfOrder, 0u);
    if (burst.whole) {
      EXPECT_EQ(output.handed, static_cast<size_t>(burst.notes));
    } else {
      EXPECT_GE(output.handed, static_cast<size_t>(notesARead * readsInTime));
      EXPECT_LT(output.handed, static_cast<size_t>(burst.notes));
    }
    const size_t before = output.handed;
    output.ReadUntil(&sequencer, 2 * kRate + 1);
    EXPECT_EQ(output.handed, before + 1) << "the note after the burst";
  }
}

// Once through, a piece played once reads on while its voices sound, for
// kMaxTailSeconds at most.
TEST(MidiSequencer, APiecePlayedOnceRingsOutThenEnds) {
  const auto piece = Prepared(MidiFile({midi_fixtures::NoteTrack(480)}));
  for (const int voices : {0, 1}) {
    SCOPED_TRACE(voices);
    MidiSequencer sequencer(piece, false);
    CountingOutput output(piece);
    output.voicesOnEachChannel = voices;
    output.ReadUntil(&sequencer, piece->endFrame);
    std::vector<float> out(kReadFrames * 2);
    int reads = 0;
    while (sequencer.Read(&output, out.data(), kReadFrames) > 0) ++reads;
    const int tailReads = MidiSequencer::kMaxTailSeconds * kRate / kReadFrames;
    EXPECT_EQ(reads, voices > 0 ? tailReads + 1 : 0);
  }
}

}  // namespace
