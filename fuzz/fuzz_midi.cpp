// Any bytes as a MIDI file: found, its chunks checked, then prepared into a
// piece; a piece that passes is played, looping as music does when it may,
// for a few reads on a synthesiser with the small soundfont.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_output.h"

namespace {

constexpr int kRate = 44100;
constexpr int kReadFrames = 256;
constexpr int kReads = 3;

// One synthesiser for the whole run: the small soundfont reads in a moment;
// without it nothing is played.
fluid_synth_t* Synth() {
  static fluid_synth_t* synth = [] {
    const std::string small = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    std::error_code error;
    if (!std::filesystem::is_regular_file(small, error))
      return static_cast<fluid_synth_t*>(nullptr);
    std::string failure;
    return kit::MakeSynth(small, kRate, &failure).synth;
  }();
  return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  size_t length = 0;
  if (!kit::FindMidiFile(data, size, &offset, &length)) return 0;
  auto piece = std::make_shared<kit::MidiPrepared>();
  std::string why;
  if (!kit::PrepareMidiPiece(data + offset, length, kRate, piece.get(), &why) || !Synth()) return 0;
  const kit::SynthChannels start = kit::ResetSynth(Synth());
  kit::MidiSequencer sequencer(piece, kit::MidiPieceLoops(*piece));
  kit::SynthOutput output(Synth(), &start);
  std::vector<float> out(kReadFrames * 2);
  for (int read = 0; read < kReads; ++read)
    if (sequencer.Read(&output, out.data(), kReadFrames) <= 0) break;
  return 0;
}
