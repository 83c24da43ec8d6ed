#include "platform/audio/midi_source.h"

#include <filesystem>

#include "platform/audio/midi_file.h"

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
                                          const std::string& soundFont, MidiVerdict verdict,
                                          std::string* why) {
  size_t offset = 0;
  size_t length = 0;
  if (!FindMidiFile(bytes.data(), bytes.size(), &offset, &length)) {
    *why = "truncated or damaged MIDI file";
    return nullptr;
  }
  if (!WantSoundFont(soundFont, rate, why)) return nullptr;
  return StartMidiPiece(std::move(bytes), offset, length, loop, std::move(verdict), why);
}

}  // namespace kit
