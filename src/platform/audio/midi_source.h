// Standard MIDI files (bare or in a RIFF wrapper), synthesised by FluidSynth
// with a General MIDI soundfont.
#pragma once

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
// through, it reads on until the last notes have died away. Null, with the
// reason in `why`, when the file is damaged, is beyond the limits of
// midi_file.h or the soundfont cannot be had; a soundfont still being read
// leaves the piece silent until it is in. A piece asked to loop that
// strikes no note or lasts almost no time plays once, and `why` says why.
std::unique_ptr<PcmSource> OpenMidiSource(std::vector<uint8_t> bytes, int rate, bool loop,
                                          const std::string& soundFont, std::string* why);

}  // namespace kit
