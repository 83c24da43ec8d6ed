// Standard MIDI files (bare or in a RIFF wrapper), synthesised by FluidSynth
// with a General MIDI soundfont.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_synth.h"
#include "platform/audio/pcm_source.h"

namespace kit {

// The first General MIDI soundfont of Debian's packages that is installed;
// empty when there is none.
std::string FindSoundFont();
// Makes FindSoundFont answer this path (empty: search again), so tests can
// choose a soundfont or none.
void OverrideSoundFont(const std::string& path);

// The file played once, or over and over without a gap when `loop` is set,
// on the synthesiser the kit keeps for the run (midi_synth.h); once
// through, it reads on until the last notes have died away. The caller's
// thread only checks the file's chunks and asks for the soundfont: the
// worker prepares the piece, and tells `verdict` when the piece stays
// silent, being damaged or beyond the limits of midi_file.h, or plays once,
// striking no note or lasting almost no time. Null, with the reason in
// `why`, when the chunks are damaged or the soundfont cannot be had.
std::unique_ptr<PcmSource> OpenMidiSource(std::vector<uint8_t> bytes, int rate, bool loop,
                                          const std::string& soundFont, MidiVerdict verdict,
                                          std::string* why);

// As OpenMidiSource for the file at `hostPath`, which the worker reads as
// well, chunks and all: starting a piece costs the caller's thread nothing
// that grows with the file. A file that cannot be read is told `verdict`.
std::unique_ptr<PcmSource> OpenMidiFile(const std::string& hostPath, int rate, bool loop,
                                        const std::string& soundFont, MidiVerdict verdict,
                                        std::string* why);

// Whether the file at `hostPath` begins as a standard MIDI file (bare or in
// a RIFF wrapper); false when it cannot be read.
bool IsMidiFile(const std::string& hostPath);

}  // namespace kit
