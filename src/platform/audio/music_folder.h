// Whether a folder of music holds a standard MIDI file: looked at on the
// synth worker at start-up, so that the soundfont is read before the first
// MIDI piece is asked for.
#pragma once

#include <cstddef>
#include <string>

namespace kit {

// The entries of a folder looked at, at most: the game's music folder holds
// a few dozen files, and a hostile one must not keep the worker busy.
constexpr size_t kMaxMusicFolderEntries = 1024;

// Whether one of the first kMaxMusicFolderEntries entries of the host
// folder is a regular file that begins as a standard MIDI file does, bare or
// in a RIFF wrapper. `looked` counts the entries looked at.
bool FolderHoldsMidi(const std::string& hostFolder, size_t* looked);

}  // namespace kit
