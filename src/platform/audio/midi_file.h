// Reading a standard MIDI file before the synthesiser may have it: finding
// it (bare or in a RIFF wrapper), its chunks, and then every event.
//
// The synthesiser's player drops a whole file at the first event it cannot
// read, and starts a looping piece over the moment it ends: a file it could
// not read, or a piece that lasts no time, looped inside one render call for
// ever. So each event is read here as that player reads it, and the piece is
// held to limits that keep every render call short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

// The bytes of the standard MIDI file inside `data` (the whole of it, or
// the RIFF wrapper's data chunk), checked chunk by chunk: false when the
// header is bad or a chunk runs past the end.
bool FindMidiFile(const uint8_t* data, size_t size, size_t* offset, size_t* length);

// The player reads no more tracks than this.
constexpr int kMaxMidiTracks = 127;
// Every event is kept in memory, and read again at each loop.
constexpr size_t kMaxMidiEvents = 500000;
// System-exclusive and meta data together, copied again at each loop too.
constexpr size_t kMaxMidiDataBytes = size_t{1} << 20;
// A track's length; keeps the player's count of ticks far from overflowing.
constexpr uint64_t kMaxMidiTicks = uint64_t{1} << 28;
// The events due within any kMidiBurstMicros of the piece, where a
// system-exclusive one counts kMidiSysexWeight times (it may reset the whole
// synthesiser).
constexpr uint64_t kMidiBurstMicros = 100000;
constexpr int kMaxMidiBurstEvents = 1000;
constexpr int kMidiSysexWeight = 16;
// A looping piece shorter than this would be started over by the player
// many times a frame.
constexpr uint64_t kMinMidiLoopMicros = 50000;

// What the walk over the events found.
struct MidiSummary {
  size_t notes = 0;  // notes struck
  // The shortest time the player may take from the start to the last event
  // it keeps, at the piece's tempos.
  uint64_t micros = 0;
};

// Walks every event of the tracks the header names in `file`, a standard
// MIDI file that FindMidiFile found. False, with the reason in `why`, at an
// event the player cannot read or past one of the limits above.
bool CheckMidiEvents(const uint8_t* file, size_t size, MidiSummary* summary, std::string* why);

// Whether the piece may loop: it strikes a note and lasts kMinMidiLoopMicros.
bool MidiPieceLoops(const MidiSummary& summary);

}  // namespace kit
