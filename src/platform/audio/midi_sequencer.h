// Plays a prepared piece (midi_file.h) on the synthesiser: each read hands
// it the messages due and renders, in steps of the synthesiser's block.
//
// Nothing a read does grows with the piece: its handing over stops once it
// has taken kHandOverPercent of the time the read plays for (a dense burst
// is heard late rather than stalling the sound), and messages left more
// than kMaxLateMillis behind are skipped by a binary search. A looping
// piece starts every pass as it started the first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/midi_file.h"

namespace kit {

// Where the sequencer's messages go and its frames come from.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual void Channel(const MidiMessage& message) = 0;
  virtual void SystemExclusive(const uint8_t* data, size_t length) = 0;
  // `frames` stereo frames into `out`; false when the synthesiser fails.
  virtual bool Render(float* out, int frames) = 0;
  // Whether a note sounds, held or ringing out.
  virtual bool Sounding() = 0;
  // Brings every channel back to where the piece started it (controllers,
  // pedals, pitch bend and its range, bank and program), letting go of the
  // notes it holds: they ring out as let-go notes do.
  virtual void RestartChannels() = 0;
};

class MidiSequencer {
 public:
  // Microseconds of a clock that never goes back.
  using Clock = std::function<uint64_t()>;
  static uint64_t SteadyMicros();

  // Of the time a read plays for, what handing messages over may take: the
  // rest is the rendering's, and the feeding thread's for the other sounds.
  static constexpr int kHandOverPercent = 50;
  // Messages further behind than this are dropped: what comes later would
  // be heard out of its place in the music.
  static constexpr int kMaxLateMillis = 500;
  // How long the last notes of a once-only piece may ring on.
  static constexpr int kMaxTailSeconds = 3;

  // `loop` plays the piece over and over; it must then be one that
  // MidiPieceLoops allows. `clock` times the handing over.
  MidiSequencer(std::shared_ptr<const MidiPrepared> piece, bool loop, Clock clock = SteadyMicros);

  // Up to `frames` stereo frames into `out`: `frames`, 0 once a once-only
  // piece has ended and rung out, -1 when the synthesiser fails.
  int Read(MidiOutput* output, float* out, int frames);

 private:
  void HandDue(MidiOutput* output, uint64_t stepEnd);
  void Hand(MidiOutput* output, const MidiMessage& message);
  void SkipLate(MidiOutput* output);
  void Wrap(MidiOutput* output);
  bool Ended() const;

  std::shared_ptr<const MidiPrepared> piece_;
  bool loop_;
  Clock clock_;
  uint64_t maxLateFrames_;
  uint64_t played_ = 0;     // frames rendered since the start
  uint64_t passStart_ = 0;  // where the pass now playing began
  size_t next_ = 0;         // the first message not handed over in this pass
  uint64_t tailFrames_ = 0;
  // What the read now running may still spend on handing over, in
  // microseconds.
  uint64_t handOverLeft_ = 0;
  // For each key of each channel struck and not yet let go, the message
  // that lets it go (MidiMessage::value); kNotHeld for the others.
  std::array<uint32_t, kMidiNoteSlots> heldUntil_;
};

}  // namespace kit
