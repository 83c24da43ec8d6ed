#include "platform/audio/midi_track_walk.h"

#include "platform/audio/midi_file.h"

namespace kit {

namespace {

constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;

// Meta events whose length the player insists on: any other drops the file.
struct FixedMeta {
  uint8_t type;
  uint32_t length;
};
constexpr FixedMeta kFixedMetas[] = {
    {kEndOfTrack, 0}, {kSetTempo, 3}, {0x54, 5},  // SMPTE offset
    {0x58, 4},                                    // time signature
    {0x59, 2},                                    // key signature
};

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
    if (walked_->events.size() > kMaxMidiEvents)
      return Fail("more than " + std::to_string(kMaxMidiEvents) + " events", why);
    if (walked_->dataBytes > kMaxMidiDataBytes)
      return Fail("more than " + std::to_string(kMaxMidiDataBytes) +
                      " bytes of system-exclusive and meta data",
                  why);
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
  // After these the player takes a data byte for another of them, not for
  // the channel message before.
  running_ = 0;
  if (status == 0xF0) return SystemExclusive(why);
  if (status == 0xFF) return Meta(why);
  return Fail("a status byte the player cannot read", why);
}

bool MidiTrackWalk::ChannelMessage(uint8_t status, std::string* why) {
  running_ = status;
  const int type = status & 0xF0;
  const int count = type == 0xC0 || type == 0xD0 ? 1 : 2;
  uint8_t data[2] = {};
  for (int i = 0; i < count; ++i)
    if (!Byte(&data[i]) || data[i] >= 0x80) return Fail("a damaged channel message", why);
  if (type == 0x90 && data[1] > 0) ++walked_->notes;
  Add(1);
  Keep();
  return true;
}

bool MidiTrackWalk::SystemExclusive(std::string* why) {
  uint32_t length = 0;
  if (!Number(&length) || length > size_ - pos_)
    return Fail("a system-exclusive message longer than its track", why);
  pos_ += length;
  walked_->dataBytes += length;
  Add(kMidiSysexWeight);
  return true;
}

bool MidiTrackWalk::Meta(std::string* why) {
  uint8_t type = 0;
  uint32_t length = 0;
  if (!Byte(&type) || !Number(&length) || length > size_ - pos_)
    return Fail("a meta event longer than its track", why);
  const uint8_t* payload = data_ + pos_;
  pos_ += length;
  for (const FixedMeta& fixed : kFixedMetas)
    if (fixed.type == type && fixed.length != length)
      return Fail("a meta event of the wrong length", why);
  if (type == kSetTempo) {
    const uint32_t micros = uint32_t{payload[0]} << 16 | payload[1] << 8 | payload[2];
    if (micros == 0) return Fail("a tempo of 0", why);
    walked_->tempos.push_back({tick_, micros});
  }
  ended_ = type == kEndOfTrack;
  walked_->dataBytes += length;
  Add(1);
  if (ended_ || type == kSetTempo) Keep();
  return true;
}

bool MidiTrackWalk::Byte(uint8_t* value) {
  if (pos_ >= size_) return false;
  *value = data_[pos_++];
  return true;
}

// A variable-length number: the player reads at most four bytes of one.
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
