#include "platform/audio/synth_output.h"

namespace kit {

namespace {

constexpr int kSustainPedal = 64;
constexpr int kSostenutoPedal = 66;
constexpr int kDataIncrement = 96;
constexpr int kDataDecrement = 97;
// From here on the channel mode messages: no state to bring back.
constexpr int kAllSoundOff = 120;
constexpr int kResetAllControllers = 121;
constexpr int kAllNotesOff = 123;
constexpr int kMaxControllerValue = 127;

SynthChannel ReadChannel(fluid_synth_t* synth, int channel) {
  SynthChannel state;
  for (int number = 0; number < kAllSoundOff; ++number)
    fluid_synth_get_cc(synth, channel, number, &state.controllers[number]);
  fluid_synth_get_pitch_bend(synth, channel, &state.bend);
  fluid_synth_get_pitch_wheel_sens(synth, channel, &state.bendRange);
  int soundFont = 0;
  fluid_synth_get_program(synth, channel, &soundFont, &state.bank, &state.program);
  return state;
}

}  // namespace

SynthChannels ReadSynthChannels(fluid_synth_t* synth) {
  SynthChannels channels;
  for (int channel = 0; channel < kMidiChannels; ++channel)
    channels[channel] = ReadChannel(synth, channel);
  return channels;
}

SynthChannels ResetSynth(fluid_synth_t* synth) {
  fluid_synth_system_reset(synth);
  return ReadSynthChannels(synth);
}

void SynthOutput::Channel(const MidiMessage& message) {
  const int channel = message.status & 0x0F;
  const int first = message.data[0];
  const int second = message.data[1];
  switch (message.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, first);
      break;
    case 0x90:  // a velocity of 0 lets the note go
      fluid_synth_noteon(synth_, channel, first, second);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, first, second);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, first, second);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, first);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, first);
      break;
    default:
      fluid_synth_pitch_bend(synth_, channel, first | second << 7);
      break;
  }
}

void SynthOutput::SystemExclusive(const uint8_t* data, size_t length) {
  fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data), static_cast<int>(length), nullptr,
                    nullptr, nullptr, 0);
}

bool SynthOutput::Render(float* out, int frames) {
  return fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2) == FLUID_OK;
}

bool SynthOutput::Sounding() {
  fluid_voice_t* voice[1] = {};
  fluid_synth_get_voicelist(synth_, voice, 1, -1);
  return voice[0] != nullptr;
}

// Pedals up first, then every key let go: what they held rings out its
// release, and nothing hangs into the next pass. Only then do the
// controllers go back, most of them at once.
void SynthOutput::RestartChannels() {
  for (int channel = 0; channel < kMidiChannels; ++channel) {
    const SynthChannel& start = (*start_)[channel];
    fluid_synth_cc(synth_, channel, kSustainPedal, start.controllers[kSustainPedal]);
    fluid_synth_cc(synth_, channel, kSostenutoPedal, start.controllers[kSostenutoPedal]);
    fluid_synth_cc(synth_, channel, kAllNotesOff, 0);
    fluid_synth_cc(synth_, channel, kResetAllControllers, 0);
    BringBack(channel, start);
  }
}

// What a reset of all controllers leaves as it was: volume, pan, bank,
// effects and the rest, the bend range and the program. Only what differs is
// set, so a channel the piece left as it started is not touched.
void SynthOutput::BringBack(int channel, const SynthChannel& start) {
  const SynthChannel now = ReadChannel(synth_, channel);
  for (int number = 0; number < kAllSoundOff; ++number) {
    const int value = start.controllers[number];
    if (now.controllers[number] != value && value <= kMaxControllerValue &&
        number != kDataIncrement && number != kDataDecrement)
      fluid_synth_cc(synth_, channel, number, value);
  }
  if (now.bend != start.bend) fluid_synth_pitch_bend(synth_, channel, start.bend);
  if (now.bendRange != start.bendRange)
    fluid_synth_pitch_wheel_sens(synth_, channel, start.bendRange);
  if (now.bank != start.bank || now.program != start.program) {
    fluid_synth_bank_select(synth_, channel, start.bank);
    fluid_synth_program_change(synth_, channel, start.program);
  }
}

}  // namespace kit
