#include "platform/audio/midi_source.h"

#include <cstring>
#include <filesystem>

#include "platform/audio/midi_synth.h"

namespace kit {

namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

uint32_t ReadU32Big(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t ReadU16Big(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t ReadU32Little(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

bool UnwrapRiff(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  size_t pos = 12;
  while (size - pos >= 8) {
    uint32_t chunk = ReadU32Little(data + pos + 4);
    if (chunk > size - pos - 8) return false;
    if (std::memcmp(data + pos, "data", 4) == 0) {
      *offset = pos + 8;
      *length = chunk;
      return true;
    }
    pos += 8 + chunk + (chunk & 1);
    if (pos > size) return false;
  }
  return false;
}

bool TracksComplete(const uint8_t* data, size_t size) {
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return false;
  uint32_t headerLength = ReadU32Big(data + 4);
  if (headerLength < 6 || headerLength > size - 8) return false;
  int format = ReadU16Big(data + 8);
  int tracks = ReadU16Big(data + 10);
  if (format > 2 || tracks == 0 || ReadU16Big(data + 12) == 0) return false;
  int found = 0;
  size_t pos = 8 + headerLength;
  while (size - pos >= 8) {
    uint32_t chunk = ReadU32Big(data + pos + 4);
    if (chunk > size - pos - 8) return false;
    if (std::memcmp(data + pos, "MTrk", 4) == 0) ++found;
    pos += 8 + chunk;
  }
  return found >= tracks;
}

}  // namespace

bool FindMidiFile(const uint8_t* data, size_t size, size_t* offset, size_t* length) {
  *offset = 0;
  *length = size;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && !UnwrapRiff(data, size, offset, length))
    return false;
  return TracksComplete(data + *offset, *length);
}

namespace {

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
  std::vector<uint8_t> file(bytes.begin() + static_cast<ptrdiff_t>(offset),
                            bytes.begin() + static_cast<ptrdiff_t>(offset + length));
  auto piece = std::make_unique<MidiPiece>();
  if (!piece->Start(std::move(file), loop, soundFont, rate, why)) return nullptr;
  return piece;
}

}  // namespace kit
