// The sequencer on an output that records what it is handed: pieces as
// real music makes them play whole, each message in the step it is due,
// pass after pass; a read hands over for no longer than its share of the
// time it plays for, however many messages fall due at once; and no skip
// leaves a note hanging.
#include "platform/audio/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/midi_fixtures.h"

namespace {

using kit::MidiSequencer;
using midi_fixtures::Bytes;
using midi_fixtures::Delta;
using midi_fixtures::MidiFile;
using midi_fixtures::Track;

constexpr int kRate = 48000;
constexpr int kReadFrames = 1024;
constexpr uint64_t kStepFrames = 64;
// What a read of kReadFrames may spend handing over, in microseconds.
constexpr uint64_t kReadShare =
    uint64_t{kReadFrames} * 1000000 * MidiSequencer::kHandOverPercent / 100 / kRate;

std::shared_ptr<const kit::MidiPrepared> Prepared(const Bytes& file) {
  auto piece = std::make_shared<kit::MidiPrepared>();
  size_t offset = 0;
  size_t length = 0;
  std::string why;
  EXPECT_TRUE(kit::FindMidiFile(file.data(), file.size(), &offset, &length));
  EXPECT_TRUE(kit::PrepareMidiPiece(file.data() + offset, length, kRate, piece.get(), &why)) << why;
  return piece;
}

// A clock that moves on by `cost` microseconds at every look: what handing
// over takes, the same on any machine.
MidiSequencer::Clock TickingClock(uint64_t cost) {
  auto now = std::make_shared<uint64_t>(0);
  return [now, cost] { return *now += cost; };
}

// Records, for each message of the piece it is handed, whether it comes in
// its order and in the step it is due, pass after pass (a pass ends at each
// RestartChannels), and which notes it holds.
class RecordingOutput final : public kit::MidiOutput {
 public:
  explicit RecordingOutput(std::shared_ptr<const kit::MidiPrepared> piece)
      : piece_(std::move(piece)), held_(kit::kMidiNoteSlots) {
    for (size_t i = 0; i < piece_->messages.size(); ++i)
      if (piece_->messages[i].status == 0xF0)
        sysexMessages_[piece_->sysex[piece_->messages[i].value].at] = i;
  }

  void Channel(const kit::MidiMessage& message) override {
    const kit::MidiMessage* first = piece_->messages.data();
    const bool ofThePiece = &message >= first && &message < first + piece_->messages.size();
    if (ofThePiece) Record(static_cast<size_t>(&message - first));
    if (kit::StrikesNote(message)) held_[kit::NoteSlot(message)] = true;
    if (!kit::LetsNoteGo(message)) return;
    if (!ofThePiece) {
      ++letGoBySkips;
      needlessLetGo += !held_[kit::NoteSlot(message)];
    }
    held_[kit::NoteSlot(message)] = false;
  }
  void SystemExclusive(const uint8_t* data, size_t) override {
    Record(sysexMessages_.at(static_cast<size_t>(data - piece_->sysexBytes.data())));
  }
  bool Render(float* out, int frames) override {
    std::fill(out, out + frames * 2, 0.0f);
    rendered += static_cast<uint64_t>(frames);
    return true;
  }
  bool Sounding() override { return sounding; }
  void RestartChannels() override {
    restarts.push_back(rendered);
    std::fill(held_.begin(), held_.end(), false);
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

  size_t Held() const { return static_cast<size_t>(std::count(held_.begin(), held_.end(), true)); }

  size_t handed = 0;
  std::vector<size_t> handedInPass;
  size_t outOfOrder = 0;
  size_t late = 0;   // handed in a step after the one it is due in
  size_t early = 0;  // handed in a step before it
  uint64_t rendered = 0;
  std::vector<uint64_t> restarts;  // the frame each came at
  int handedThisRead = 0;
  int mostInARead = 0;
  size_t letGoBySkips = 0;   // note-offs that are no message of the piece
  size_t needlessLetGo = 0;  // of those, for keys not held
  bool sounding = false;

 private:
  void Record(size_t index) {
    const uint64_t pass = restarts.size();
    outOfOrder += pass == pass_ && index <= last_ && handed > 0;
    pass_ = pass;
    last_ = index;
    const uint64_t dueStep =
        (pass * piece_->endFrame + piece_->messages[index].time) / kStepFrames * kStepFrames;
    late += rendered > dueStep;
    early += rendered < dueStep;
    handedInPass.resize(std::max<size_t>(handedInPass.size(), pass + 1));
    ++handedInPass[pass];
    ++handed;
    ++handedThisRead;
  }

  std::shared_ptr<const kit::MidiPrepared> piece_;
  std::map<size_t, size_t> sysexMessages_;  // by where their bytes are
  std::vector<bool> held_;
  uint64_t pass_ = 0;
  size_t last_ = 0;
};

// With time enough to hand everything over, every message comes in the
// step it is due, in order, pass after pass: each pass starts exactly where
// the one before ended, also when that is not a whole number of steps.
TEST(MidiSequencer, EveryMessageComesInTheStepItIsDuePassAfterPass) {
  std::vector<midi_fixtures::Named> pieces = midi_fixtures::DensePieces();
  // 1,000 ticks of 480 a quarter note at 120 beats a minute: 50,000 frames.
  pieces.push_back({"a loop of 781.25 steps", MidiFile({midi_fixtures::NoteTrack(1000)})});
  pieces.push_back({"15 channels bending at every tick", midi_fixtures::DenseBends(2)});
  for (const auto& named : pieces) {
    SCOPED_TRACE(named.name);
    const auto piece = Prepared(named.bytes);
    ASSERT_TRUE(kit::MidiPieceLoops(*piece));
    MidiSequencer sequencer(piece, true, TickingClock(0));
    RecordingOutput output(piece);
    constexpr uint64_t kPasses = 4;
    output.ReadUntil(&sequencer, (kPasses + 1) * piece->endFrame);
    EXPECT_EQ(output.outOfOrder, 0u);
    EXPECT_EQ(output.late, 0u);
    EXPECT_EQ(output.early, 0u);
    ASSERT_GE(output.restarts.size(), kPasses);
    for (uint64_t pass = 1; pass <= kPasses; ++pass) {
      SCOPED_TRACE(pass);
      EXPECT_EQ(output.handedInPass[pass - 1], piece->messages.size());
      EXPECT_EQ(output.restarts[pass - 1], pass * piece->endFrame / kStepFrames * kStepFrames);
    }
  }
}

// Bursts of what costs the synthesiser most, handed over while each look
// at the clock finds 100 us gone: a read stops handing over once it has
// spent its share of the time it plays for, and spends all of it.
TEST(MidiSequencer, AReadHandsOverForNoLongerThanItsShareOfItsTime) {
  constexpr uint64_t kCost = 100;
  Bytes controllers;
  Bytes resets;
  for (int i = 0; i < 20000; ++i) controllers.insert(controllers.end(), {0x00, 0xB0, 7, 100});
  for (int i = 0; i < 2000; ++i)
    resets.insert(resets.end(), {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  const midi_fixtures::Named bursts[] = {
      {"100,000 notes at once", MidiFile({Track(midi_fixtures::Chord(100000))})},
      {"65,535 tracks", MidiFile(std::vector<Bytes>(65535, midi_fixtures::NoteTrack(480)))},
      {"controllers", MidiFile({Track(controllers)})},
      {"GM resets", MidiFile({Track(resets)})},
      {"15 channels bending at every tick", midi_fixtures::DenseBends(1)},
  };
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.name);
    const auto piece = Prepared(burst.bytes);
    MidiSequencer sequencer(piece, false, TickingClock(kCost));
    RecordingOutput output(piece);
    output.ReadUntil(&sequencer, 8 * kReadFrames);
    EXPECT_LE(output.mostInARead, static_cast<int>(kReadShare / kCost + 1));
    EXPECT_GE(output.mostInARead, static_cast<int>(kReadShare / kCost - 1));
    EXPECT_EQ(output.outOfOrder, 0u);
    EXPECT_GT(output.late, 0u);
  }
}

// A burst of notes at once is handed over late, all of it when that is
// over within the time a message may be late; beyond that the rest is
// dropped, so that what follows comes on time.
TEST(MidiSequencer, WhatFallsTooFarBehindIsDropped) {
  constexpr uint64_t kCost = 100;
  const int notesARead = static_cast<int>(kReadShare / kCost);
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
    MidiSequencer sequencer(piece, false, TickingClock(kCost));
    RecordingOutput output(piece);
    output.ReadUntil(&sequencer, 2 * kRate - kReadFrames);
    EXPECT_EQ(output.outOfOrder, 0u);
    if (burst.whole) {
      EXPECT_EQ(output.handed, static_cast<size_t>(burst.notes));
    } else {
      EXPECT_GE(output.handed, static_cast<size_t>(notesARead * readsInTime));
      EXPECT_LT(output.handed, static_cast<size_t>(burst.notes));
    }
    const size_t before = output.handed;
    const size_t late = output.late;
    output.ReadUntil(&sequencer, 2 * kRate + 1);
    EXPECT_EQ(output.handed, before + 1) << "the note after the burst";
    EXPECT_EQ(output.late, late) << "the note after the burst";
  }
}

// 20,000 notes on every channel at once, let go 50 ms later, half by
// note-offs and half by note-ons of velocity 0, then one more note: what
// falls too far behind is dropped, and every note struck is let go all the
// same, once.
TEST(MidiSequencer, ASkipLetsGoOfEveryNoteWhoseEndItPasses) {
  Bytes events;
  const auto each = [&events](const Bytes& first, uint8_t velocity, bool asNoteOn) {
    events.insert(events.end(), first.begin(), first.end());
    for (int i = 0; i < 20000; ++i) {
      const auto channel = static_cast<uint8_t>(i / 128 % 16);
      const uint8_t status = velocity > 0 || (asNoteOn && i % 2 == 0) ? 0x90 : 0x80;
      if (i > 0) events.push_back(0x00);
      events.insert(events.end(), {static_cast<uint8_t>(status | channel),
                                   static_cast<uint8_t>(i % 128), velocity});
    }
  };
  each({0x00}, 100, false);
  each(Delta(48), 0, true);
  events.insert(events.end(), {0x8F, 0x00, 0x90, 72, 100, 0x60, 0x80, 72, 0});
  const auto piece = Prepared(MidiFile({Track(events)}));
  MidiSequencer sequencer(piece, false, TickingClock(100));
  RecordingOutput output(piece);
  output.ReadUntil(&sequencer, piece->endFrame);
  EXPECT_LT(output.handed, piece->messages.size()) << "nothing was skipped";
  EXPECT_GT(output.letGoBySkips, 0u);
  EXPECT_EQ(output.needlessLetGo, 0u);
  EXPECT_EQ(output.Held(), 0u);
}

// Once through, a piece played once reads on while its notes sound, for
// kMaxTailSeconds at most.
TEST(MidiSequencer, APiecePlayedOnceRingsOutThenEnds) {
  const auto piece = Prepared(MidiFile({midi_fixtures::NoteTrack(480)}));
  const int tailReads = MidiSequencer::kMaxTailSeconds * kRate / kReadFrames;
  for (const bool sounding : {false, true}) {
    SCOPED_TRACE(sounding);
    MidiSequencer sequencer(piece, false, TickingClock(0));
    RecordingOutput output(piece);
    output.sounding = sounding;
    output.ReadUntil(&sequencer, piece->endFrame);
    std::vector<float> out(kReadFrames * 2);
    int reads = 0;
    while (reads <= tailReads + 1 && sequencer.Read(&output, out.data(), kReadFrames) > 0) ++reads;
    EXPECT_EQ(reads, sounding ? tailReads + 1 : 0);
  }
}

}  // namespace
