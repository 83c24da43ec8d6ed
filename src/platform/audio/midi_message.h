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

constexpr int kMidiChannels = 16;
constexpr int kMidiKeys = 128;
// A key of a channel.
constexpr size_t kMidiNoteSlots = size_t{kMidiChannels} * kMidiKeys;

// A message for the synthesiser, at its time.
struct MidiMessage {
  uint64_t time;  // ticks from the start while walked; frames once prepared
  // A system-exclusive message's entry in MidiPrepared::sysex; a tempo
  // change's microseconds a quarter note; once prepared, a struck note's
  // message that lets it go (the count of messages when none does).
  uint32_t value;
  uint8_t status;   // a channel message's, 0xF0, or 0xFF for a tempo change
  uint8_t data[2];  // a channel message's data bytes
};

// A note-on of a velocity above 0.
inline bool StrikesNote(const MidiMessage& message) {
  return (message.status & 0xF0) == 0x90 && message.data[1] > 0;
}

// A note-off, or a note-on of velocity 0, which lets its note go as one does.
inline bool LetsNoteGo(const MidiMessage& message) {
  const int type = message.status & 0xF0;
  return type == 0x80 || (type == 0x90 && message.data[1] == 0);
}

// The channel and key of a note message, as one number below
// kMidiNoteSlots.
inline size_t NoteSlot(const MidiMessage& message) {
  return size_t{message.status & 0x0Fu} * kMidiKeys + message.data[0];
}

// A system-exclusive message's bytes in MidiPrepared::sysexBytes, without
// its F0 and F7.
struct MidiSysex {
  uint32_t at;
  uint32_t length;
};

}  // namespace kit
