// The General MIDI synthesiser the kit keeps for the whole run, and the
// pieces played on it. Its soundfont (a General MIDI one runs to 150 MB) is
// read once, on the synth worker (synth_worker.h), so that no frame waits
// for it; every later piece starts at once on the same synthesiser. Each
// piece is prepared on the worker too (midi_file.h), and starts once both
// it and the soundfont are ready.
//
// One piece sounds through it at a time: the one started last. A piece that
// a later one has taken over from reads as ended.
//
// Threads: pieces are started and dropped on the game thread, prepared on
// the worker, and read on the side that feeds the streams; the worker only
// hands over what it made. Starting and dropping a piece only mark which
// one sounds, under a lock never held across a call into the synthesiser.
// Only reading calls into it, under a lock of its own that a reader finds
// taken only while another thread reads: it then has nothing yet rather
// than wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm_source.h"

namespace kit {

// Told on the worker once a piece is prepared, when there is something to
// say: why it stays silent (`refused`), or why a looping piece plays once.
using MidiVerdict = std::function<void(bool refused, const std::string& why)>;

// Asks for the soundfont at `soundFont`: unless the synthesiser holds it or
// is reading it, the worker starts reading it into a new synthesiser at
// `rate` frames a second. False, with the reason in `why`, when it is not
// there or could not be read before. Any thread.
bool WantSoundFont(const std::string& soundFont, int rate, std::string* why);

// Called on the worker for the bytes of a piece's file (or of its RIFF
// wrapper); false, with the reason in `why`, when they cannot be had.
using MidiBytes = std::function<bool(std::vector<uint8_t>* bytes, std::string* why)>;

// Why a file whose chunks FindMidiFile does not find whole is refused.
constexpr const char* kDamagedMidiChunks = "truncated or damaged MIDI file";

// Takes the synthesiser over for the standard MIDI file that `fetch` gives,
// which the worker reads and prepares; played once or, with `loop`, over
// and over. Null, with the reason in `why`, when no worker could start.
std::unique_ptr<PcmSource> StartMidiPiece(MidiBytes fetch, bool loop, MidiVerdict verdict,
                                          std::string* why);

// Waits until the soundfont asked for and every piece started have been
// prepared; true when the synthesiser holds a soundfont. For tests, which
// must hear a piece from its first frame.
bool WaitForMidi();

// For tests: the soundfont asked for last (held, being read or failed), and
// the pieces whose preparation has not ended.
std::string SoundFontAskedFor();
size_t MidiPiecesBeingPrepared();

}  // namespace kit
