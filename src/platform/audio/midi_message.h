// The messages a MIDI file holds for the synthesiser, as the kit keeps them
// from the walk over a track (midi_track_walk.h) to the piece that plays
// (midi_file.h), and the limits that keep a hostile file from eating memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

// Every event is kept in memory while the piece plays.
constexpr size_t kMaxMidiEvents = 500000;
// System-exclusive and meta data together.
constexpr size_t kMaxMidiDataBytes = size_t{1} << 20;
// A track's length; keeps the piece's times far from overflowing.
constexpr uint64_t kMaxMidiTicks = uint64_t{1} << 28;

// A message for the synthesiser, at its time.
struct MidiMessage {
  uint64_t time;  // ticks from the start while walked; frames once prepared
  // A system-exclusive message's entry in MidiPrepared::sysex; a tempo
  // change's microseconds a quarter note.
  uint32_t value;
  uint8_t status;   // a channel message's, 0xF0, or 0xFF for a tempo change
  uint8_t data[2];  // a channel message's data bytes
};

// A system-exclusive message's bytes in MidiPrepared::sysexBytes, without
// its F0 and F7.
struct MidiSysex {
  uint32_t at;
  uint32_t length;
};

}  // namespace kit
