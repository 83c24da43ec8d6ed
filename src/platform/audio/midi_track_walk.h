// One track of a standard MIDI file read event by event, for the piece
// that midi_file.h prepares.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/midi_message.h"

namespace kit {

// What the tracks hold, in the order walked.
struct MidiWalked {
  // Every track's channel messages, system-exclusive messages and tempo
  // changes, at their ticks: the tracks one after another, each in order.
  std::vector<MidiMessage> events;
  std::vector<size_t> trackEnds;  // where each track's events end
  std::vector<MidiSysex> sysex;
  std::vector<uint8_t> sysexBytes;
  size_t eventCount = 0;  // meta events too
  size_t notes = 0;
  size_t dataBytes = 0;
  // The tick of the last message for the synthesiser, tempo change or
  // track's end: meta events after those do not make a piece longer.
  uint64_t endTick = 0;
};

// One track's events.
class MidiTrackWalk {
 public:
  MidiTrackWalk(const uint8_t* data, size_t size, MidiWalked* walked)
      : data_(data), size_(size), walked_(walked) {}

  // Up to the end of the track, or of its chunk when it has none. False,
  // with the reason in `why`, at the first damaged event or past a limit.
  bool Run(std::string* why);

 private:
  bool NextEvent(std::string* why);
  bool ChannelMessage(uint8_t status, std::string* why);
  bool SystemExclusive(bool escaped, std::string* why);
  bool Meta(std::string* why);
  bool TakeData(uint32_t length, std::string* why);
  bool Byte(uint8_t* value);
  bool Number(uint32_t* value);
  void Add(const MidiMessage& message) {
    walked_->events.push_back(message);
    Keep();
  }
  void Keep() { walked_->endTick = std::max(walked_->endTick, tick_); }

  const uint8_t* data_;
  size_t size_;
  MidiWalked* walked_;
  size_t pos_ = 0;
  uint64_t tick_ = 0;
  uint8_t running_ = 0;  // the status a data byte in its place continues
  // A system-exclusive message sent in parts, and whether its last part is
  // still to come.
  std::vector<uint8_t> parts_;
  bool open_ = false;
  bool ended_ = false;
};

}  // namespace kit
