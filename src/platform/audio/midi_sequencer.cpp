#include "platform/audio/midi_sequencer.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace kit {

namespace {

// The synthesiser renders in blocks of this many frames: messages are handed
// over before each.
constexpr int kStepFrames = 64;
constexpr uint32_t kNotHeld = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kMicrosPerSecond = 1000000;

}  // namespace

uint64_t MidiSequencer::SteadyMicros() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

MidiSequencer::MidiSequencer(std::shared_ptr<const MidiPrepared> piece, bool loop, Clock clock)
    : piece_(std::move(piece)),
      loop_(loop && piece_->endFrame > 0),
      clock_(std::move(clock)),
      maxLateFrames_(static_cast<uint64_t>(piece_->rate) * kMaxLateMillis / 1000) {
  heldUntil_.fill(kNotHeld);
}

int MidiSequencer::Read(MidiOutput* output, float* out, int frames) {
  if (Ended()) {
    if (!output->Sounding() || tailFrames_ >= uint64_t{kMaxTailSeconds} * piece_->rate) return 0;
    tailFrames_ += frames;
  }
  handOverLeft_ = static_cast<uint64_t>(frames) * kMicrosPerSecond * kHandOverPercent / 100 /
                  static_cast<uint64_t>(piece_->rate);
  for (int done = 0; done < frames; done += kStepFrames) {
    const int step = std::min(kStepFrames, frames - done);
    HandDue(output, played_ + step);
    if (!output->Render(out + done * 2, step)) return -1;
    played_ += step;
  }
  return frames;
}

// Hands over, in order, the messages due before `stepEnd` while the read may
// spend time on it; those it does not reach stay due, first in the next read.
// At least one goes in every read, so that a piece always moves on.
void MidiSequencer::HandDue(MidiOutput* output, uint64_t stepEnd) {
  if (handOverLeft_ == 0) return;
  const std::vector<MidiMessage>& messages = piece_->messages;
  const uint64_t start = clock_();
  for (;;) {
    if (next_ == messages.size()) {
      if (!loop_ || passStart_ + piece_->endFrame >= stepEnd) break;
      Wrap(output);
      continue;
    }
    const MidiMessage& message = messages[next_];
    if (passStart_ + message.time >= stepEnd) break;
    if (passStart_ + message.time + maxLateFrames_ < played_) {
      SkipLate(output);
      continue;
    }
    Hand(output, message);
    ++next_;
    if (clock_() - start >= handOverLeft_) {
      handOverLeft_ = 0;
      return;
    }
  }
  handOverLeft_ -= std::min(handOverLeft_, clock_() - start);
}

void MidiSequencer::Hand(MidiOutput* output, const MidiMessage& message) {
  if (message.status == 0xF0) {
    const MidiSysex& sysex = piece_->sysex[message.value];
    output->SystemExclusive(piece_->sysexBytes.data() + sysex.at, sysex.length);
    return;
  }
  if (StrikesNote(message))
    heldUntil_[NoteSlot(message)] = message.value;
  else if (LetsNoteGo(message))
    heldUntil_[NoteSlot(message)] = kNotHeld;
  output->Channel(message);
}

// Past every message of this pass due before the latest time still played.
// The notes whose note-offs that passes are let go all the same: a skip
// leaves no note hanging.
void MidiSequencer::SkipLate(MidiOutput* output) {
  const std::vector<MidiMessage>& messages = piece_->messages;
  const uint64_t due = played_ - maxLateFrames_ - passStart_;
  next_ = std::partition_point(messages.begin() + static_cast<ptrdiff_t>(next_), messages.end(),
                               [due](const MidiMessage& message) { return message.time < due; }) -
          messages.begin();
  for (size_t slot = 0; slot < heldUntil_.size(); ++slot) {
    if (heldUntil_[slot] >= next_) continue;
    heldUntil_[slot] = kNotHeld;
    const MidiMessage noteOff{0,
                              0,
                              static_cast<uint8_t>(0x80 | slot / kMidiKeys),
                              {static_cast<uint8_t>(slot % kMidiKeys), 0}};
    output->Channel(noteOff);
  }
}

// Every pass sounds as the first: the channels start it where the piece
// started them, while the notes still sounding at the loop point end as
// they would.
void MidiSequencer::Wrap(MidiOutput* output) {
  output->RestartChannels();
  heldUntil_.fill(kNotHeld);
  passStart_ += piece_->endFrame;
  next_ = 0;
}

bool MidiSequencer::Ended() const {
  return !loop_ && next_ == piece_->messages.size() && played_ >= passStart_ + piece_->endFrame;
}

}  // namespace kit
