// Any bytes as a MIDI file: found, its chunks and then every event walked,
// and a file that passes rendered, looping as music does, for a few hundred
// frames on the synthesiser with the small soundfont.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/midi_synth.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 128;
constexpr int kBlocks = 3;

// The small soundfont reads in a moment; without it nothing is rendered.
const std::string& SoundFont() {
  static const std::string path = [] {
    const std::string small = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    std::error_code error;
    return std::filesystem::is_regular_file(small, error) ? small : std::string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t offset = 0;
  size_t length = 0;
  if (!kit::FindMidiFile(data, size, &offset, &length)) return 0;
  kit::MidiSummary summary;
  std::string why;
  if (!kit::CheckMidiEvents(data + offset, length, &summary, &why) || SoundFont().empty()) return 0;
  auto piece =
      kit::OpenMidiSource(std::vector<uint8_t>(data, data + size), kRate, true, SoundFont(), &why);
  if (!piece || !kit::WaitForSoundFont()) return 0;
  std::vector<float> out(kBlockFrames * 2);
  for (int block = 0; block < kBlocks; ++block)
    if (piece->Read(out.data(), kBlockFrames) <= 0) break;
  return 0;
}
