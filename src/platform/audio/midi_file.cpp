#include "platform/audio/midi_file.h"

#include <cstring>
#include <functional>
#include <queue>
#include <utility>

#include "platform/audio/midi_track_walk.h"
#include "platform/byte_order.h"

namespace kit {

namespace {

constexpr size_t kHeaderBytes = 14;
constexpr size_t kChunkHeadBytes = 8;
constexpr uint64_t kMicrosPerSecond = 1000000;

uint32_t ReadU32Big(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t ReadU16Big(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool UnwrapRiff(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  size_t pos = 12;
  while (size - pos >= 8) {
    uint32_t chunk = ReadLe32(data + pos + 4);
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

// The time at each tick, for ticks asked in rising order, through the tempo
// changes met on the way. Kept exact, as a count of 1/perSecond_ seconds, so
// that no rounding adds up over a long piece.
class MidiClock {
 public:
  // The file's division: ticks a quarter note, or (top bit set) SMPTE frames
  // a second and ticks a frame, which fix the time of a tick for good.
  bool SetDivision(uint16_t division, std::string* why) {
    if (division == 0) return Fail("no ticks to a quarter note", why);
    if ((division & 0x8000) == 0) {
      perSecond_ = uint64_t{division} * kMicrosPerSecond;
      return true;
    }
    const uint64_t framesPerSecond = 256 - (division >> 8);
    const uint64_t ticksPerFrame = division & 0xFF;
    if (ticksPerFrame == 0) return Fail("no ticks to an SMPTE frame", why);
    smpte_ = true;
    // 29 stands for the 29.97 frames a second of colour television.
    perTick_ = framesPerSecond == 29 ? 1001 : 1;
    perSecond_ = (framesPerSecond == 29 ? 30000 : framesPerSecond) * ticksPerFrame;
    return true;
  }

  // From the tick last asked on; ignored when the division fixes the time.
  void SetTempo(uint32_t microsPerQuarter) {
    if (!smpte_) perTick_ = microsPerQuarter;
  }

  // The time at `tick` in units of which `unitsPerSecond` make a second.
  uint64_t At(uint64_t tick, uint64_t unitsPerSecond) {
    elapsed_ += (tick - tick_) * perTick_;
    tick_ = tick;
    // In two parts, so that no product leaves 64 bits.
    return elapsed_ / perSecond_ * unitsPerSecond +
           elapsed_ % perSecond_ * unitsPerSecond / perSecond_;
  }

 private:
  bool smpte_ = false;
  uint64_t perTick_ = 500000;  // 120 beats a minute until a tempo change
  uint64_t perSecond_ = 1;
  uint64_t elapsed_ = 0;
  uint64_t tick_ = 0;
};

// The events of `tracks` track chunks, taken in turn from `pos` on; other
// chunks are passed over.
bool WalkTracks(const uint8_t* file, size_t size, size_t pos, int tracks, MidiWalked* walked,
                std::string* why) {
  for (int track = 1; track <= tracks; ++track) {
    const std::string named = "track " + std::to_string(track);
    uint32_t length = 0;
    for (;; pos += kChunkHeadBytes + length) {
      if (size - pos < kChunkHeadBytes) return Fail(named + " is missing", why);
      length = ReadU32Big(file + pos + 4);
      if (length > size - pos - kChunkHeadBytes) return Fail(named + " is cut off", why);
      if (std::memcmp(file + pos, "MTrk", 4) == 0) break;
    }
    MidiTrackWalk walk(file + pos + kChunkHeadBytes, length, walked);
    if (!walk.Run(why)) return Fail(named + ": " + *why, why);
    walked->trackEnds.push_back(walked->events.size());
    pos += kChunkHeadBytes + length;
  }
  return true;
}

// Merges the tracks, each already in order, into one list in the order the
// messages are due (of equal ticks, the earlier track's first), and times
// them: O(n log tracks).
void MergeTracks(const MidiWalked& walked, MidiClock* clock, int rate, MidiPrepared* piece) {
  using Head = std::pair<uint64_t, size_t>;  // a track's next tick, and the track
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  std::vector<size_t> next(walked.trackEnds.size());
  for (size_t track = 0; track < next.size(); ++track) {
    next[track] = track == 0 ? 0 : walked.trackEnds[track - 1];
    if (next[track] < walked.trackEnds[track])
      heads.emplace(walked.events[next[track]].time, track);
  }
  piece->messages.reserve(walked.events.size());
  while (!heads.empty()) {
    const size_t track = heads.top().second;
    heads.pop();
    MidiMessage message = walked.events[next[track]++];
    if (next[track] < walked.trackEnds[track])
      heads.emplace(walked.events[next[track]].time, track);
    message.time = clock->At(message.time, rate);
    if (message.status == 0xFF)
      clock->SetTempo(message.value);
    else
      piece->messages.push_back(message);
  }
  piece->endFrame = clock->At(walked.endTick, rate);
  piece->micros = clock->At(walked.endTick, kMicrosPerSecond);
}

// Gives each struck note the message that lets it go: O(n).
void LinkNoteEnds(std::vector<MidiMessage>* messages) {
  std::vector<uint32_t> nextEnd(kMidiNoteSlots, static_cast<uint32_t>(messages->size()));
  for (size_t i = messages->size(); i-- > 0;) {
    MidiMessage& message = (*messages)[i];
    if (LetsNoteGo(message))
      nextEnd[NoteSlot(message)] = static_cast<uint32_t>(i);
    else if (StrikesNote(message))
      message.value = nextEnd[NoteSlot(message)];
  }
}

}  // namespace

bool FindMidiFile(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  *offset = 0;
  *length = size;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && !UnwrapRiff(data, size, offset, length))
    return false;
  return TracksComplete(data + *offset, *length);
}

bool PrepareMidiPiece(const uint8_t* file, size_t size, int rate, MidiPrepared* piece,
                      std::string* why) {
  if (size < kHeaderBytes || std::memcmp(file, "MThd", 4) != 0) return Fail("no MIDI header", why);
  // A longer header than the standard's six bytes is read as far as known.
  const uint32_t headerLength = ReadU32Big(file + 4);
  if (headerLength < 6 || headerLength > size - kChunkHeadBytes)
    return Fail("a damaged header", why);
  MidiClock clock;
  if (!clock.SetDivision(ReadU16Big(file + 12), why)) return false;
  MidiWalked walked;
  if (!WalkTracks(file, size, kChunkHeadBytes + headerLength, ReadU16Big(file + 10), &walked, why))
    return false;
  *piece = MidiPrepared{};
  MergeTracks(walked, &clock, rate, piece);
  LinkNoteEnds(&piece->messages);
  piece->sysex = std::move(walked.sysex);
  piece->sysexBytes = std::move(walked.sysexBytes);
  piece->notes = walked.notes;
  piece->rate = rate;
  return true;
}

bool MidiPieceLoops(const MidiPrepared& piece) {
  return piece.notes > 0 && piece.micros >= kMinMidiLoopMicros;
}

}  // namespace kit
