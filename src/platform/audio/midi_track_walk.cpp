#include "platform/audio/midi_track_walk.h"

namespace kit {

namespace {

constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;
constexpr uint32_t kTempoLength = 3;
constexpr uint8_t kEndOfExclusive = 0xF7;

bool Fail(const std::string& reason, std::string* why) {
  *why = reason;
  return false;
}

}  // namespace

bool MidiTrackWalk::Run(std::string* why) {
  while (pos_ < size_ && !ended_) {
    uint32_t delta = 0;
    if (!Number(&delta)) return Fail("a damaged delta time", why);
    tick_ += delta;
    if (tick_ > kMaxMidiTicks)
      return Fail("longer than " + std::to_string(kMaxMidiTicks) + " ticks", why);
    if (!NextEvent(why)) return false;
    if (++walked_->eventCount > kMaxMidiEvents)
      return Fail("more than " + std::to_string(kMaxMidiEvents) + " events", why);
  }
  return true;
}

bool MidiTrackWalk::NextEvent(std::string* why) {
  uint8_t status = 0;
  if (!Byte(&status)) return Fail("an event cut off by the end of its track", why);
  if (status < 0x80) {
    if (running_ == 0) return Fail("a data byte where a status byte must be", why);
    --pos_;
    status = running_;
  }
  if (status < 0xF0) return ChannelMessage(status, why);
  // After these a data byte continues no status.
  running_ = 0;
  if (status == 0xF0 || status == kEndOfExclusive)
    return SystemExclusive(status == kEndOfExclusive, why);
  if (status == 0xFF) return Meta(why);
  return Fail("a status byte no MIDI file holds", why);
}

bool MidiTrackWalk::ChannelMessage(uint8_t status, std::string* why) {
  running_ = status;
  // Its status byte would end a system-exclusive message still being sent.
  open_ = false;
  const int type = status & 0xF0;
  const int count = type == 0xC0 || type == 0xD0 ? 1 : 2;
  MidiMessage message{tick_, 0, status, {0, 0}};
  for (int i = 0; i < count; ++i)
    if (!Byte(&message.data[i]) || message.data[i] >= 0x80)
      return Fail("a damaged channel message", why);
  if (StrikesNote(message)) ++walked_->notes;
  Add(message);
  return true;
}

// A message may come in parts: an F0 event without the closing F7, then
// escaped (F7) events that carry the rest, the last ending in F7. The parts
// are joined and the whole goes out when its last part comes; one that never
// ends is dropped, for a part alone is no message. An escaped event with no
// message open carries bytes to be sent as they stand (real-time messages),
// which the synthesiser does not take: it is stepped over.
bool MidiTrackWalk::SystemExclusive(bool escaped, std::string* why) {
  uint32_t length = 0;
  if (!Number(&length) || length > size_ - pos_)
    return Fail("a system-exclusive message longer than its track", why);
  if (!TakeData(length, why)) return false;
  const uint8_t* bytes = data_ + pos_;
  pos_ += length;
  if (!escaped) {
    parts_.clear();
    open_ = true;
  }
  if (!open_) return true;
  parts_.insert(parts_.end(), bytes, bytes + length);
  if (parts_.empty() || parts_.back() != kEndOfExclusive) return true;
  const auto at = static_cast<uint32_t>(walked_->sysexBytes.size());
  walked_->sysexBytes.insert(walked_->sysexBytes.end(), parts_.begin(), parts_.end() - 1);
  Add({tick_, static_cast<uint32_t>(walked_->sysex.size()), 0xF0, {0, 0}});
  walked_->sysex.push_back({at, static_cast<uint32_t>(parts_.size() - 1)});
  open_ = false;
  return true;
}

bool MidiTrackWalk::Meta(std::string* why) {
  uint8_t type = 0;
  uint32_t length = 0;
  if (!Byte(&type) || !Number(&length) || length > size_ - pos_)
    return Fail("a meta event longer than its track", why);
  if (!TakeData(length, why)) return false;
  const uint8_t* payload = data_ + pos_;
  pos_ += length;
  // A tempo of another length tells no tempo: it is passed over, as are
  // the meta events the synthesiser has no use for.
  if (type == kSetTempo && length == kTempoLength) {
    const uint32_t micros = uint32_t{payload[0]} << 16 | payload[1] << 8 | payload[2];
    if (micros == 0) return Fail("a tempo of 0", why);
    Add({tick_, micros, 0xFF, {0, 0}});
  }
  if (type == kEndOfTrack) {
    ended_ = true;
    Keep();
  }
  return true;
}

// Counts `length` bytes of system-exclusive or meta data against the limit,
// before any of them is copied.
bool MidiTrackWalk::TakeData(uint32_t length, std::string* why) {
  walked_->dataBytes += length;
  if (walked_->dataBytes <= kMaxMidiDataBytes) return true;
  return Fail(
      "more than " + std::to_string(kMaxMidiDataBytes) + " bytes of system-exclusive and meta data",
      why);
}

bool MidiTrackWalk::Byte(uint8_t* value) {
  if (pos_ >= size_) return false;
  *value = data_[pos_++];
  return true;
}

// A variable-length number: the standard allows at most four bytes.
bool MidiTrackWalk::Number(uint32_t* value) {
  *value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t byte = 0;
    if (!Byte(&byte)) return false;
    *value = *value << 7 | (byte & 0x7F);
    if (byte < 0x80) return true;
  }
  return false;
}

}  // namespace kit
