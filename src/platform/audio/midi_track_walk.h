// One track of a standard MIDI file read event by event, as the
// synthesiser's player reads it (midi_file.h says why).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// An event's tick from the start of its track, and what it counts towards
// a burst.
struct MidiEvent {
  uint64_t tick;
  int weight;
};

struct MidiTempoChange {
  uint64_t tick;
  uint32_t microsPerQuarter;
};

// What the tracks hold, in the order walked.
struct MidiWalked {
  std::vector<MidiEvent> events;
  std::vector<MidiTempoChange> tempos;
  size_t notes = 0;
  size_t dataBytes = 0;
  // The last tick of an event the player surely keeps (a channel message, a
  // tempo change or a track's end): it drops most meta events, and with them
  // the time before them when nothing follows.
  uint64_t endTick = 0;
};

// One track's events, read as the player reads them.
class MidiTrackWalk {
 public:
  MidiTrackWalk(const uint8_t* data, size_t size, MidiWalked* walked)
      : data_(data), size_(size), walked_(walked) {}

  // Up to the end of the track, or of its chunk when it has none. False,
  // with the reason in `why`, at the first event the player cannot read or
  // past a limit.
  bool Run(std::string* why);

 private:
  bool NextEvent(std::string* why);
  bool ChannelMessage(uint8_t status, std::string* why);
  bool SystemExclusive(std::string* why);
  bool Meta(std::string* why);
  bool Byte(uint8_t* value);
  bool Number(uint32_t* value);
  void Add(int weight) { walked_->events.push_back({tick_, weight}); }
  void Keep() { walked_->endTick = std::max(walked_->endTick, tick_); }

  const uint8_t* data_;
  size_t size_;
  MidiWalked* walked_;
  size_t pos_ = 0;
  uint64_t tick_ = 0;
  uint8_t running_ = 0;  // the status a data byte in its place continues
  bool ended_ = false;
};

}  // namespace kit
