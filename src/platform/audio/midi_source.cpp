#include "platform/audio/midi_source.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace kit {

namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};
// How long the last notes of a once-only piece may ring on.
constexpr int kMaxTailSeconds = 3;

uint32_t ReadU32Big(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t ReadU16Big(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t ReadU32Little(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

// The synthesiser's own messages would go to stderr from any thread; the
// kit checks files itself and logs what it refuses.
void SilenceFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
  });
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

class MidiSource final : public PcmSource {
 public:
  MidiSource(std::vector<uint8_t> file, int rate, bool loop)
      : file_(std::move(file)), rate_(rate), loop_(loop) {}

  ~MidiSource() override {
    if (player_) delete_fluid_player(player_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  bool Open(const std::string& soundFont, std::string* why) {
    SilenceFluidSynth();
    settings_ = new_fluid_settings();
    if (!settings_) return Fail("the synthesiser cannot start", why);
    // The player must follow the frames rendered, not the wall clock.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "player.reset-synth", 0);
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return Fail("the synthesiser cannot start", why);
    if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED)
      return Fail("soundfont " + soundFont + " cannot be loaded", why);
    if (!Rewind()) return Fail("the MIDI player cannot start", why);
    return true;
  }

  int Channels() const override { return 2; }
  int Rate() const override { return rate_; }

  int Read(float* out, int frames) override {
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
      if (fluid_synth_get_active_voice_count(synth_) == 0 || tailFrames_ >= rate_ * kMaxTailSeconds)
        return 0;
      tailFrames_ += frames;
    }
    if (fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2) != FLUID_OK) return -1;
    return frames;
  }

  bool Rewind() override {
    if (player_) delete_fluid_player(player_);
    fluid_synth_all_sounds_off(synth_, -1);
    tailFrames_ = 0;
    player_ = new_fluid_player(synth_);
    return player_ && fluid_player_set_loop(player_, loop_ ? -1 : 1) == FLUID_OK &&
           fluid_player_add_mem(player_, file_.data(), file_.size()) == FLUID_OK &&
           fluid_player_play(player_) == FLUID_OK;
  }

 private:
  static bool Fail(const std::string& reason, std::string* why) {
    *why = reason;
    return false;
  }

  std::vector<uint8_t> file_;
  int rate_;
  bool loop_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  int tailFrames_ = 0;
};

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
  auto source = std::make_unique<MidiSource>(std::move(file), rate, loop);
  if (!source->Open(soundFont, why)) return nullptr;
  return source;
}

}  // namespace kit
