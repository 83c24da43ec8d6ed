#include "platform/audio/midi_source.h"

#include <filesystem>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_synth.h"

namespace kit {

namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

std::string& SoundFontOverride() {
  static std::string path;
  return path;
}

}  // namespace

void OverrideSoundFont(const std::string& path) {
  SoundFontOverride() = path;
}

std::string FindSoundFont() {
  if (!SoundFontOverride().empty()) return SoundFontOverride();
  std::error_code error;
  for (const char* path : kSoundFonts)
    if (std::filesystem::is_regular_file(path, error)) return path;
  return {};
}

std::unique_ptr<PcmSource> OpenMidiSource(std::vector<uint8_t> bytes, int rate, bool loop,
                                          const std::string& soundFont, std::string* why) {
  size_t offset = 0;
  size_t length = 0;
  if (!FindMidiFile(bytes.data(), bytes.size(), &offset, &length)) {
    *why = "truncated or damaged MIDI file";
    return nullptr;
  }
  const uint8_t* file = bytes.data() + offset;
  MidiSummary summary;
  if (!CheckMidiEvents(file, length, &summary, why)) return nullptr;
  if (loop && !MidiPieceLoops(summary)) {
    loop = false;
    *why = summary.notes == 0 ? "it strikes no note" : "it lasts almost no time";
  }
  auto piece = std::make_unique<MidiPiece>();
  if (!piece->Start(std::vector<uint8_t>(file, file + length), loop, soundFont, rate, why))
    return nullptr;
  return piece;
}

}  // namespace kit
