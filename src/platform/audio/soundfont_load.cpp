#include "platform/audio/soundfont_load.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/audio/synth_worker.h"
#include "platform/files.h"

namespace kit {

namespace {

// The name under which our loader alone finds a soundfont: when it gives up
// on a stop, the synthesiser tries its own loaders in turn, which would read
// the whole file again from the start.
constexpr char kOwnLoaderPrefix[] = "kit-soundfont:";
constexpr size_t kPrefixLength = sizeof kOwnLoaderPrefix - 1;
// A soundfont's samples come in one read of the whole; it is taken in
// pieces, so that a stop ends it within one of them.
constexpr fluid_long_long_t kReadPiece = fluid_long_long_t{1} << 20;

// The synthesiser's own messages would go to stderr from the worker; the
// kit checks files itself and logs what it refuses.
void SilenceFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

// The synthesiser reads a soundfont's samples with OpenMP workers, one per
// core, which spin while they wait: on a busy machine they took every core
// from the game and made the read twice as slow. Kept on the worker alone,
// the read takes one core. (The OpenMP library comes with the synthesiser's;
// the setting is the calling thread's own.)
void ReadOnThisThreadOnly() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// A soundfont is a RIFF file of form "sfbk". Anything else is refused here:
// handed to the synthesiser, its reader's complaints go to stderr past the
// silenced log.
bool LooksLikeSoundFont(const std::string& path) {
  uint8_t head[12] = {};
  size_t got = 0;
  std::string problem;
  return ReadHostFileHead(path, head, sizeof head, &got, &problem) && got == sizeof head &&
         std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

// The synthesiser does not survive every allocation that fails while it
// reads a soundfont: under a limit on the address space (ulimit -v), one
// that would not fit is refused before it is read. Reading one takes about
// 1.5 times its size; twice leaves the game some room beside it.
bool FitsInAddressSpace(const std::string& path) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  uintmax_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const uintmax_t used = pages * static_cast<uintmax_t>(sysconf(_SC_PAGESIZE));
  return !error && used < limit.rlim_cur && 2 * size <= limit.rlim_cur - used;
}

void* OpenSoundFont(const char* name) {
  if (std::strncmp(name, kOwnLoaderPrefix, kPrefixLength) != 0) return nullptr;
  return std::fopen(name + kPrefixLength, "rb");
}

int ReadSoundFont(void* buffer, fluid_long_long_t count, void* file) {
  auto* to = static_cast<char*>(buffer);
  while (count > 0) {
    if (!SynthWorkerGoesOn()) return FLUID_FAILED;
    const auto piece = static_cast<size_t>(std::min(count, kReadPiece));
    if (std::fread(to, 1, piece, static_cast<FILE*>(file)) != piece) return FLUID_FAILED;
    to += piece;
    count -= static_cast<fluid_long_long_t>(piece);
  }
  return FLUID_OK;
}

int SeekSoundFont(void* file, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<FILE*>(file), offset, origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellSoundFont(void* file) {
  return ftello(static_cast<FILE*>(file));
}

int CloseSoundFont(void* file) {
  return std::fclose(static_cast<FILE*>(file)) == 0 ? FLUID_OK : FLUID_FAILED;
}

bool LoadThroughOwnReader(const SynthMade& made, const std::string& path) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(made.settings);
  if (loader == nullptr) return false;
  fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont,
                               CloseSoundFont);
  // The synthesiser frees it with itself.
  fluid_synth_add_sfloader(made.synth, loader);
  return fluid_synth_sfload(made.synth, (kOwnLoaderPrefix + path).c_str(), 1) != FLUID_FAILED;
}

}  // namespace

void KeepFluidSynthOffAudioDevices() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* none[] = {nullptr};
    fluid_audio_driver_register(none);
  });
}

fluid_settings_t* NewSynthSettings(int rate) {
  KeepFluidSynthOffAudioDevices();
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return nullptr;
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  return settings;
}

SynthMade MakeSynth(const std::string& path, int rate, std::string* failure) {
  SilenceFluidSynth();
  ReadOnThisThreadOnly();
  if (!LooksLikeSoundFont(path)) {
    *failure = "soundfont " + path + " cannot be loaded: no soundfont header";
    return {};
  }
  if (!FitsInAddressSpace(path)) {
    *failure =
        "soundfont " + path + " cannot be loaded: it needs more memory than the game may take";
    return {};
  }
  SynthMade made;
  made.settings = NewSynthSettings(rate);
  if (made.settings) made.synth = new_fluid_synth(made.settings);
  if (!made.synth) {
    *failure = "the synthesiser cannot start";
  } else if (!LoadThroughOwnReader(made, path)) {
    if (!SynthWorkerStopping()) *failure = "soundfont " + path + " cannot be loaded";
  } else {
    return made;
  }
  FreeSynth(made);
  return {};
}

void FreeSynth(const SynthMade& made) {
  if (made.synth) delete_fluid_synth(made.synth);
  if (made.settings) delete_fluid_settings(made.settings);
}

}  // namespace kit
