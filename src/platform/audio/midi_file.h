// Reading a standard MIDI file (bare or in a RIFF wrapper) into a piece the
// sequencer plays: every channel and system-exclusive message of every
// track, merged into the order they are due, each with its time in the
// synthesiser's frames. What would crash, hang or eat memory is refused with
// the reason; everything else plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/midi_message.h"

namespace kit {

// The bytes of the standard MIDI file inside `data` (the whole of it, or
// the RIFF wrapper's data chunk), checked chunk by chunk: false when the
// header is bad or a chunk runs past the end.
bool FindMidiFile(const uint8_t* data, size_t size, size_t* offset, size_t* length);

// A looping piece shorter than this would be started over many times a
// frame.
constexpr uint64_t kMinMidiLoopMicros = 50000;

// A piece ready to play at `rate` frames a second.
struct MidiPrepared {
  std::vector<MidiMessage> messages;  // in the order they are due
  std::vector<MidiSysex> sysex;
  std::vector<uint8_t> sysexBytes;
  uint64_t endFrame = 0;  // where a loop goes back to the start
  uint64_t micros = 0;    // the same, in microseconds
  size_t notes = 0;       // notes struck
  int rate = 0;
};

// Walks every track of `file`, a standard MIDI file that FindMidiFile found,
// in time linear in its size. False, with the reason in `why`, at damage
// (an event cut off, a data byte without a status before it, a number of
// more than four bytes, a tempo of 0) or past one of the limits of midi_message.h.
bool PrepareMidiPiece(const uint8_t* file, size_t size, int rate, MidiPrepared* piece,
                      std::string* why);

// Whether the piece may loop: it strikes a note and lasts kMinMidiLoopMicros.
bool MidiPieceLoops(const MidiPrepared& piece);

}  // namespace kit
