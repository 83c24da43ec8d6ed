#include "platform/audio/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/midi_track_walk.h"

namespace kit {

namespace {

constexpr size_t kHeaderBytes = 14;
constexpr size_t kChunkHeadBytes = 8;
uint32_t ReadU32Big(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t ReadU16Big(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t ReadU32Little(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

bool UnwrapRiff(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  size_t pos = 12;
  while (size - pos >= 8) {
    uint32_t chunk = ReadU32Little(data + pos + 4);
    if (chunk > size - pos - 8) return false;
    if (std::memcmp(data + pos, "data", 4) == 0) {
      *offset = pos + 8;
      *length = chunk;
      return true;
    }
    pos += 8 + chunk + (chunk & 1);
    if (pos > size) return false;
  }
  return false;
}

bool TracksComplete(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes || std::memcmp(data, "MThd", 4) != 0) return false;
  uint32_t headerLength = ReadU32Big(data + 4);
  if (headerLength < 6 || headerLength > size - 8) return false;
  int format = ReadU16Big(data + 8);
  int tracks = ReadU16Big(data + 10);
  if (format > 2 || tracks == 0 || ReadU16Big(data + 12) == 0) return false;
  int found = 0;
  size_t pos = 8 + headerLength;
  while (size - pos >= 8) {
    uint32_t chunk = ReadU32Big(data + pos + 4);
    if (chunk > size - pos - 8) return false;
    if (std::memcmp(data + pos, "MTrk", 4) == 0) ++found;
    pos += 8 + chunk;
  }
  return found >= tracks;
}

bool Fail(const std::string& reason, std::string* why) {
  *why = reason;
  return false;
}

// The player's clock moves in steps of 64 frames: 8 ms at the lowest rate a
// device gives.
constexpr uint64_t kPlayerStepMicros = 10000;

// The time at each tick, through the tempo changes of every track, for
// ticks asked in rising order, as the player keeps it: it takes a tempo
// change from the tick where the step of its clock that met the change
// ended, so every event up to there comes at once (a tempo of a few
// microseconds made a whole piece one step), and the piece goes on from
// there. Taking the step as the longest there is gives the most events at
// once and the shortest piece the player can make of the file.
class TempoMap {
 public:
  TempoMap(std::vector<MidiTempoChange> changes, uint16_t ticksPerQuarter)
      : changes_(std::move(changes)), ticksPerQuarter_(ticksPerQuarter) {
    // Of changes at one tick, the player applies the later track's last.
    std::stable_sort(
        changes_.begin(), changes_.end(),
        [](const MidiTempoChange& a, const MidiTempoChange& b) { return a.tick < b.tick; });
  }

  uint64_t MicrosAt(uint64_t tick) {
    for (; next_ < changes_.size() && changes_[next_].tick <= tick; ++next_) {
      const MidiTempoChange& change = changes_[next_];
      fromMicros_ = MicrosFrom(change.tick);
      fromTick_ = std::max(fromTick_, change.tick + StepTicks());
      microsPerQuarter_ = change.microsPerQuarter;
    }
    return MicrosFrom(tick);
  }

 private:
  uint64_t StepTicks() const {
    return (kPlayerStepMicros * ticksPerQuarter_ + microsPerQuarter_ - 1) / microsPerQuarter_;
  }
  uint64_t MicrosFrom(uint64_t tick) const {
    if (tick <= fromTick_) return fromMicros_;
    return fromMicros_ + (tick - fromTick_) * microsPerQuarter_ / ticksPerQuarter_;
  }

  std::vector<MidiTempoChange> changes_;
  uint64_t ticksPerQuarter_;
  size_t next_ = 0;
  uint64_t fromTick_ = 0;
  uint64_t fromMicros_ = 0;
  uint64_t microsPerQuarter_ = 500000;  // 120 beats a minute until a track says otherwise
};

// Holds the events of all the tracks, merged by time, to the burst limit.
bool TimeEvents(MidiWalked* walked, uint16_t ticksPerQuarter, MidiSummary* summary,
                std::string* why) {
  std::vector<MidiEvent>& events = walked->events;
  std::sort(events.begin(), events.end(),
            [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
  TempoMap tempo(std::move(walked->tempos), ticksPerQuarter);
  TempoMap toEnd = tempo;
  std::vector<uint64_t> micros(events.size());
  int burst = 0;
  for (size_t last = 0, first = 0; last < events.size(); ++last) {
    micros[last] = tempo.MicrosAt(events[last].tick);
    burst += events[last].weight;
    while (micros[first] + kMidiBurstMicros <= micros[last]) burst -= events[first++].weight;
    if (burst > kMaxMidiBurstEvents) {
      char at[96];
      std::snprintf(at, sizeof at, "more than %d events within %.1f s, at %.3f s",
                    kMaxMidiBurstEvents, kMidiBurstMicros / 1e6, micros[last] / 1e6);
      return Fail(at, why);
    }
  }
  summary->notes = walked->notes;
  summary->micros = toEnd.MicrosAt(walked->endTick);
  return true;
}

}  // namespace

bool FindMidiFile(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  *offset = 0;
  *length = size;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && !UnwrapRiff(data, size, offset, length))
    return false;
  return TracksComplete(data + *offset, *length);
}

bool CheckMidiEvents(const uint8_t* file, size_t size, MidiSummary* summary, std::string* why) {
  if (size < kHeaderBytes) return Fail("no MIDI header", why);
  // The player reads the tracks from where a six-byte header ends.
  if (ReadU32Big(file + 4) != 6) return Fail("a header longer than the player reads", why);
  const int tracks = ReadU16Big(file + 10);
  const uint16_t division = ReadU16Big(file + 12);
  if (division == 0) return Fail("no ticks to a quarter note", why);
  if (division & 0x8000) return Fail("time in SMPTE frames, which the player cannot keep", why);
  if (tracks > kMaxMidiTracks)
    return Fail("more than " + std::to_string(kMaxMidiTracks) + " tracks", why);
  MidiWalked walked;
  size_t pos = kHeaderBytes;
  for (int track = 1; track <= tracks; ++track) {
    const std::string named = "track " + std::to_string(track);
    // The player takes the chunks after the header as the tracks, in turn.
    if (size - pos < kChunkHeadBytes || std::memcmp(file + pos, "MTrk", 4) != 0)
      return Fail(named + " is not where the header says", why);
    const uint32_t length = ReadU32Big(file + pos + 4);
    if (length > size - pos - kChunkHeadBytes) return Fail(named + " is cut off", why);
    MidiTrackWalk walk(file + pos + kChunkHeadBytes, length, &walked);
    if (!walk.Run(why)) return Fail(named + ": " + *why, why);
    pos += kChunkHeadBytes + length;
  }
  return TimeEvents(&walked, division, summary, why);
}

bool MidiPieceLoops(const MidiSummary& summary) {
  return summary.notes > 0 && summary.micros >= kMinMidiLoopMicros;
}

}  // namespace kit
