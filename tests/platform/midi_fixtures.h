// Standard MIDI files built byte by byte: pieces the synthesiser may have,
// and the damaged and hostile ones the kit must refuse.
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

// The 26 bytes of a file whose one track holds only its end.
Bytes EndOnly();

// A file that breaks one rule of the player or one limit, and a few words
// of the reason the kit must give.
struct Hostile {
  std::string name;
  Bytes bytes;
  std::string reason;
};
std::vector<Hostile> HostileFiles();

}  // namespace midi_fixtures
