// Plays a prepared piece (midi_file.h) on the synthesiser: each read hands
// it the messages due and renders, in steps of the synthesiser's block.
//
// Nothing a read does grows with the piece: it hands over messages worth at
// most kReadBudget (a dense burst is heard late rather than stalling the
// sound), and skips past messages left more than kMaxLateMillis behind by a
// binary search.
#pragma once

#include <fluidsynth.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/midi_file.h"

namespace kit {

constexpr int kMidiChannels = 16;

// Where the sequencer's messages go and its frames come from.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual void Channel(const MidiMessage& message) = 0;
  virtual void SystemExclusive(const uint8_t* data, size_t length) = 0;
  // `frames` stereo frames into `out`; false when the synthesiser fails.
  virtual bool Render(float* out, int frames) = 0;
  // The voices sounding on each channel.
  virtual void CountVoices(int voices[kMidiChannels]) = 0;
};

// The synthesiser as an output.
class SynthOutput final : public MidiOutput {
 public:
  explicit SynthOutput(fluid_synth_t* synth) : synth_(synth) {}
  void Channel(const MidiMessage& message) override;
  void SystemExclusive(const uint8_t* data, size_t length) override;
  bool Render(float* out, int frames) override;
  void CountVoices(int voices[kMidiChannels]) override;

 private:
  fluid_synth_t* synth_;
};

class MidiSequencer {
 public:
  // What handing a message over costs the synthesiser, in units of about a
  // microsecond of this machine's (bench/bench_music.cpp; README, "Speed"):
  // a note struck kNoteCost; a controller, bend or pressure 1 and 1 more
  // for every kVoicesPerCost voices sounding on its channel, each of which
  // it changes; a system-exclusive message kSysexCost, the most a reset of
  // the whole synthesiser takes; anything else 1.
  static constexpr int kNoteCost = 4;
  static constexpr int kVoicesPerCost = 8;
  static constexpr int kSysexCost = 64;
  // What one read may hand over: some 5 ms of a read of 1024 frames, which
  // plays for 21 ms.
  static constexpr int kReadBudget = 5000;
  // Messages further behind than this are dropped: by then a burst has
  // had some 23 full budgets, and what comes later would be heard out of
  // its place in the music.
  static constexpr int kMaxLateMillis = 500;
  // How long the last notes of a once-only piece may ring on.
  static constexpr int kMaxTailSeconds = 3;

  // `loop` plays the piece over and over; it must then be one that
  // MidiPieceLoops allows.
  MidiSequencer(std::shared_ptr<const MidiPrepared> piece, bool loop);

  // Up to `frames` stereo frames into `out`: `frames`, 0 once a once-only
  // piece has ended and rung out, -1 when the synthesiser fails.
  int Read(MidiOutput* output, float* out, int frames);

 private:
  struct Spending;
  void HandDue(MidiOutput* output, uint64_t stepEnd, Spending* spending);
  void SkipLate();
  bool Ended() const;

  std::shared_ptr<const MidiPrepared> piece_;
  bool loop_;
  uint64_t maxLateFrames_;
  uint64_t played_ = 0;     // frames rendered since the start
  uint64_t passStart_ = 0;  // where the pass now playing began
  size_t next_ = 0;         // the first message not handed over in this pass
  uint64_t tailFrames_ = 0;
};

}  // namespace kit
