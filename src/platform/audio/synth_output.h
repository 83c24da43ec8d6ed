// The synthesiser as the sequencer's output (midi_sequencer.h), and the
// state a piece finds its channels in.
#pragma once

#include <fluidsynth.h>

#include <array>

#include "platform/audio/midi_sequencer.h"

namespace kit {

// What the sequencer's messages set on a channel.
struct SynthChannel {
  std::array<int, 128> controllers{};
  int bend = 0;
  int bendRange = 0;  // in semitones
  int bank = 0;
  int program = 0;

  bool operator==(const SynthChannel&) const = default;
};
using SynthChannels = std::array<SynthChannel, kMidiChannels>;

// The state of every channel of `synth`.
SynthChannels ReadSynthChannels(fluid_synth_t* synth);
// Starts `synth` afresh for a piece, as a new one would be: no notes, every
// controller and program reset. Returns its channels then: where the piece
// starts them.
SynthChannels ResetSynth(fluid_synth_t* synth);

class SynthOutput final : public MidiOutput {
 public:
  // `start`: the channels as ResetSynth left them, which RestartChannels
  // brings them back to.
  SynthOutput(fluid_synth_t* synth, const SynthChannels* start) : synth_(synth), start_(start) {}
  void Channel(const MidiMessage& message) override;
  void SystemExclusive(const uint8_t* data, size_t length) override;
  bool Render(float* out, int frames) override;
  bool Sounding() override;
  void RestartChannels() override;

 private:
  void BringBack(int channel, const SynthChannel& start);

  fluid_synth_t* synth_;
  const SynthChannels* start_;
};

}  // namespace kit
