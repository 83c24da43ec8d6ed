#include "platform/audio/midi_sequencer.h"

#include <algorithm>
#include <utility>

namespace kit {

namespace {

// The synthesiser renders in blocks of this many frames: messages are handed
// over before each.
constexpr int kStepFrames = 64;
// The voices one struck note is counted to start (a stereo sample takes
// two), and the most there are.
constexpr int kVoicesANoteStarts = 2;
constexpr int kMaxVoices = 256;

}  // namespace

// A read's budget, and the voices on each channel as its notes add to them.
struct MidiSequencer::Spending {
  int left = kReadBudget;
  int voices[kMidiChannels] = {};

  // Takes the message's cost from what is left; false when it does not fit.
  bool Take(const MidiMessage& message) {
    const int cost = Cost(message);
    if (cost > left) return false;
    left -= cost;
    const int channel = message.status & 0x0F;
    if (IsStruck(message))
      voices[channel] = std::min(voices[channel] + kVoicesANoteStarts, kMaxVoices);
    return true;
  }

  static bool IsStruck(const MidiMessage& message) {
    return (message.status & 0xF0) == 0x90 && message.data[1] > 0;
  }

  int Cost(const MidiMessage& message) const {
    if (message.status == 0xF0) return kSysexCost;
    if (IsStruck(message)) return kNoteCost;
    switch (message.status & 0xF0) {
      case 0xA0:
      case 0xB0:
      case 0xD0:
      case 0xE0:
        return 1 + voices[message.status & 0x0F] / kVoicesPerCost;
      default:
        return 1;
    }
  }
};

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

void SynthOutput::CountVoices(int voices[kMidiChannels]) {
  fluid_voice_t* sounding[kMaxVoices + 1] = {};
  fluid_synth_get_voicelist(synth_, sounding, kMaxVoices, -1);
  for (int i = 0; i < kMaxVoices && sounding[i]; ++i) {
    const int channel = fluid_voice_get_channel(sounding[i]);
    if (channel >= 0 && channel < kMidiChannels) ++voices[channel];
  }
}

MidiSequencer::MidiSequencer(std::shared_ptr<const MidiPrepared> piece, bool loop)
    : piece_(std::move(piece)),
      loop_(loop && piece_->endFrame > 0),
      maxLateFrames_(static_cast<uint64_t>(piece_->rate) * kMaxLateMillis / 1000) {}

int MidiSequencer::Read(MidiOutput* output, float* out, int frames) {
  Spending spending;
  output->CountVoices(spending.voices);
  if (Ended()) {
    const bool sounding = std::any_of(std::begin(spending.voices), std::end(spending.voices),
                                      [](int voices) { return voices > 0; });
    if (!sounding || tailFrames_ >= uint64_t{kMaxTailSeconds} * piece_->rate) return 0;
    tailFrames_ += frames;
  }
  for (int done = 0; done < frames; done += kStepFrames) {
    const int step = std::min(kStepFrames, frames - done);
    HandDue(output, played_ + step, &spending);
    if (!output->Render(out + done * 2, step)) return -1;
    played_ += step;
  }
  return frames;
}

// Hands over, in order, the messages due before `stepEnd` while the read's
// budget lasts; those it does not reach stay due, first in the next read.
void MidiSequencer::HandDue(MidiOutput* output, uint64_t stepEnd, Spending* spending) {
  const std::vector<MidiMessage>& messages = piece_->messages;
  for (;;) {
    if (next_ == messages.size()) {
      if (!loop_ || passStart_ + piece_->endFrame >= stepEnd) return;
      passStart_ += piece_->endFrame;
      next_ = 0;
      continue;
    }
    const MidiMessage& message = messages[next_];
    if (passStart_ + message.time >= stepEnd) return;
    if (passStart_ + message.time + maxLateFrames_ < played_) {
      SkipLate();
      continue;
    }
    if (!spending->Take(message)) return;
    if (message.status == 0xF0) {
      const MidiSysex& sysex = piece_->sysex[message.value];
      output->SystemExclusive(piece_->sysexBytes.data() + sysex.at, sysex.length);
    } else {
      output->Channel(message);
    }
    ++next_;
  }
}

// Past every message of this pass due before the latest time still played.
void MidiSequencer::SkipLate() {
  const std::vector<MidiMessage>& messages = piece_->messages;
  const uint64_t due = played_ - maxLateFrames_ - passStart_;
  next_ = std::partition_point(messages.begin() + static_cast<ptrdiff_t>(next_), messages.end(),
                               [due](const MidiMessage& message) { return message.time < due; }) -
          messages.begin();
}

bool MidiSequencer::Ended() const {
  return !loop_ && next_ == piece_->messages.size() && played_ >= passStart_ + piece_->endFrame;
}

}  // namespace kit
