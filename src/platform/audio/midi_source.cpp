/*
 * Turns MIDI bytes or a host file into a PCM source: it checks the soundfont with WantSoundFont,
 * wraps how the bytes are got in a fetch callback and passes that to StartMidiPiece, which reads
 * and prepares them on the worker.
 */
#include "platform/audio/midi_source.h"

#include <filesystem>

#include "platform/audio/midi_file.h"
#include "platform/files.h"

namespace kit {

namespace {

// "MThd", or "RIFF", a length and "RMID".
constexpr size_t kMidiSniffBytes = 12;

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
  // An override set by OverrideSoundFont comes before the search; setting it empty brings the
  // search back.
  if (!SoundFontOverride().empty()) return SoundFontOverride();
  // With the error_code overload, a path that cannot be examined does not throw; it counts as
  // absent.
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
  // Only this chunk check runs on the caller's thread, so damaged bytes are refused before any
  // soundfont is asked for.
  if (!FindMidiFile(bytes.data(), bytes.size(), &offset, &length)) {
    *why = kDamagedMidiChunks;
    return nullptr;
  }
  if (!WantSoundFont(soundFont, rate, why)) return nullptr;
  // Shared so the copyable fetch can own the bytes; each call moves them out, so only the first
  // call gets them.
  auto kept = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  auto fetch = [kept](std::vector<uint8_t>* out, std::string*) {
    *out = std::move(*kept);
    return true;
  };
  return StartMidiPiece(std::move(fetch), loop, std::move(verdict), why);
}

std::unique_ptr<PcmSource> OpenMidiFile(const std::string& hostPath, int rate, bool loop,
                                        const std::string& soundFont, MidiVerdict verdict,
                                        std::string* why) {
  if (!WantSoundFont(soundFont, rate, why)) return nullptr;
  auto fetch = [hostPath](std::vector<uint8_t>* out, std::string* problem) {
    return ReadHostFileUnlogged(hostPath, out, problem);
  };
  return StartMidiPiece(std::move(fetch), loop, std::move(verdict), why);
}

bool IsMidiFile(const std::string& hostPath) {
  uint8_t head[kMidiSniffBytes];
  size_t got = 0;
  std::string problem;
  return ReadHostFileHead(hostPath, head, sizeof head, &got, &problem) &&
         SniffSoundFormat(head, got) == SoundFormat::kMidi;
}

}  // namespace kit
