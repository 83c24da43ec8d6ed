// Standard MIDI files built byte by byte: pieces the synthesiser may have,
// dense ones as real music makes them, and the damaged and hostile ones the
// kit must refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi_fixtures {

using Bytes = std::vector<uint8_t>;

// `ticks` as a variable-length number.
Bytes Delta(uint32_t ticks);
// The events given, then the end of the track `endTicks` later.
Bytes Track(Bytes events, uint32_t endTicks = 0);
// A middle C struck at once and let go `ticks` later, then the track's end.
Bytes NoteTrack(uint32_t ticks);
// A file of these tracks (of format 0 for one, 1 for more), with a header
// naming `declared` of them (-1: as many as there are).
Bytes MidiFile(const std::vector<Bytes>& tracks, uint16_t division = 480, int declared = -1);

// `midi` in a RIFF wrapper of form RMID, its data chunk after a chunk of
// odd length (3 bytes, padded to 4 as RIFF has it).
Bytes RiffWrapped(const Bytes& midi);

// The 26 bytes of a file whose one track holds only its end.
Bytes EndOnly();

// `count` notes struck at once on channel 0, in running status.
Bytes Chord(int count);

// A well-formed piece and what it is.
struct Named {
  std::string name;
  Bytes bytes;
};
// Pieces as dense as real ones get, each sounding notes for 1 s, which may
// loop: a GS and an XG set-up of 16 parts (over 100 system-exclusive
// messages, then each part's controllers and program) at the first tick,
// and controllers on all 16 channels at every tick at 960 ticks a quarter
// note.
std::vector<Named> DensePieces();

// Fifteen channels (all but the drums') each bending their three-note
// chord at every tick, at 1,920 ticks a quarter note and 180 beats a
// minute, a new chord every beat: 86,400 bends a second, for `seconds`.
Bytes DenseBends(int seconds);

// 475,200 note messages, five notes struck and let go at every tick at 480
// ticks a quarter note: a file of 1.9 MB that plays for 50 s.
Bytes NoteFlood();

// A damaged file or one past a limit, and a few words of the reason the kit
// must give.
struct Hostile {
  std::string name;
  Bytes bytes;
  std::string reason;
};
std::vector<Hostile> HostileFiles();

}  // namespace midi_fixtures
