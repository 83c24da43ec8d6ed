#include "platform/audio/midi_synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/audio/midi_file.h"

namespace kit {

namespace {

// How long the last notes of a once-only piece may ring on.
constexpr int kMaxTailSeconds = 3;
// The events one render call may hand the synthesiser before a looping
// piece is let end: far more than the file walk lets a piece have at once
// (midi_file.h). The walk keeps a piece within its limits as the player
// reads files today; should the player read one otherwise and start a piece
// over and over inside one call, this ends the loop there.
constexpr int kMaxEventsPerRead = 8 * kMaxMidiBurstEvents;

// A synthesiser and the settings it was made with.
struct Made {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

struct Synth {
  // Guards the fields down to `rendering`; never held across a call into
  // the synthesiser.
  std::mutex mutex;
  std::condition_variable loaded;
  std::string soundFont;  // held, or being read
  std::string failure;    // why the latest read failed
  bool loading = false;
  uint64_t loads = 0;  // only the latest load's result is taken
  int rate = 0;
  Made ready;             // the latest load's, until a reader takes it over
  uint64_t sounding = 0;  // the piece started last, while it lives
  uint64_t pieces = 0;

  // Held by the one reader calling into the synthesiser; guards the rest.
  std::mutex rendering;
  Made made;
  fluid_player_t* player = nullptr;
  uint64_t playing = 0;  // the piece `player` plays
  int eventsThisRead = 0;
  bool loopEnded = false;  // by kMaxEventsPerRead
};

// Never destroyed: a loading thread may still run when the program ends.
Synth& TheSynth() {
  static Synth* synth = new Synth;
  return *synth;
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

// The synthesiser reads a soundfont's samples with OpenMP workers, one per
// core, which spin while they wait: on a busy machine they took every core
// from the game and made the read twice as slow. Kept on the loading thread
// alone, the read takes one core. (The OpenMP library comes with the
// synthesiser's; the setting is the calling thread's own.)
void ReadOnThisThreadOnly() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// A soundfont is a RIFF file of form "sfbk". Anything else is refused here:
// handed to the synthesiser, its reader's complaints go to stderr past the
// silenced log.
bool LooksLikeSoundFont(const std::string& path) {
  char head[12] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "sfbk", 4) == 0;
}

void Free(const Made& made) {
  if (made.synth) delete_fluid_synth(made.synth);
  if (made.settings) delete_fluid_settings(made.settings);
}

// The loading thread. Everything slow happens before the lock is taken.
void ReadSoundFont(uint64_t load, const std::string& path, int rate) {
  SilenceFluidSynth();
  ReadOnThisThreadOnly();
  Made made;
  made.settings = new_fluid_settings();
  if (made.settings) {
    // The player must follow the frames rendered, not the wall clock.
    fluid_settings_setstr(made.settings, "player.timing-source", "sample");
    fluid_settings_setint(made.settings, "player.reset-synth", 0);
    fluid_settings_setint(made.settings, "synth.lock-memory", 0);
    fluid_settings_setnum(made.settings, "synth.sample-rate", rate);
    made.synth = new_fluid_synth(made.settings);
  }
  std::string failure;
  if (!made.synth)
    failure = "the synthesiser cannot start";
  else if (!LooksLikeSoundFont(path))
    failure = "soundfont " + path + " cannot be loaded: no soundfont header";
  else if (fluid_synth_sfload(made.synth, path.c_str(), 1) == FLUID_FAILED)
    failure = "soundfont " + path + " cannot be loaded";
  // What failed, what a later load made stale, or an earlier load's result
  // that no reader took.
  Made unused[2] = {made, {}};
  Synth& state = TheSynth();
  {
    std::lock_guard lock(state.mutex);
    if (load == state.loads) {
      state.loading = false;
      state.failure = failure;
      if (failure.empty()) unused[0] = {};
      unused[1] = std::exchange(state.ready, failure.empty() ? made : Made{});
      state.loaded.notify_all();
    }
  }
  for (const Made& each : unused) Free(each);
}

// Called with `rendering` held.
void StopPlayer(Synth& state) {
  if (state.player) delete_fluid_player(state.player);
  state.player = nullptr;
  state.playing = 0;
  if (state.made.synth) fluid_synth_all_sounds_off(state.made.synth, -1);
}

// Called with `mutex` held. The synthesiser in use stays until a reader
// takes the new one over.
void BeginLoad(Synth& state, const std::string& soundFont, int rate) {
  state.soundFont = soundFont;
  state.failure.clear();
  state.loading = true;
  state.rate = rate;
  std::thread(ReadSoundFont, ++state.loads, soundFont, rate).detach();
}

// The player hands every event to the synthesiser through here, inside a
// render call, with `rendering` held.
int PlayEvent(void* data, fluid_midi_event_t* event) {
  Synth& state = *static_cast<Synth*>(data);
  if (++state.eventsThisRead > kMaxEventsPerRead && !state.loopEnded) {
    fluid_player_set_loop(state.player, 0);
    state.loopEnded = true;
  }
  return fluid_synth_handle_midi_event(state.made.synth, event);
}

// Called with `rendering` held: the reader's synthesiser is the latest
// load's from now on.
void TakeOver(Synth& state, const Made& fresh) {
  StopPlayer(state);
  Free(state.made);
  state.made = fresh;
}

}  // namespace

bool MidiPiece::Start(std::vector<uint8_t> file, bool loop, const std::string& soundFont, int rate,
                      std::string* why) {
  Synth& state = TheSynth();
  std::lock_guard lock(state.mutex);
  if (state.soundFont != soundFont) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(soundFont, error)) {
      *why = "soundfont " + soundFont + " cannot be loaded";
      return false;
    }
    BeginLoad(state, soundFont, rate);
  } else if (!state.failure.empty()) {
    *why = state.failure;
    return false;
  }
  file_ = std::move(file);
  loop_ = loop;
  rate_ = state.rate;
  id_ = ++state.pieces;
  state.sounding = id_;
  return true;
}

MidiPiece::~MidiPiece() {
  if (id_ == 0) return;
  Synth& state = TheSynth();
  std::lock_guard lock(state.mutex);
  if (state.sounding == id_) state.sounding = 0;
}

int MidiPiece::Read(float* out, int frames) {
  Synth& state = TheSynth();
  std::unique_lock rendering(state.rendering, std::try_to_lock);
  if (!rendering.owns_lock()) return kNotYet;
  Made fresh;
  {
    std::lock_guard lock(state.mutex);
    if (state.sounding != id_) return 0;
    if (state.loading) return kNotYet;
    if (!state.failure.empty()) return -1;
    fresh = std::exchange(state.ready, {});
  }
  if (fresh.synth) TakeOver(state, fresh);
  if (state.playing != id_ && !PlayFromStart()) return -1;
  fluid_synth_t* synth = state.made.synth;
  if (fluid_player_get_status(state.player) == FLUID_PLAYER_DONE || state.loopEnded) {
    if (fluid_synth_get_active_voice_count(synth) == 0 || tailFrames_ >= rate_ * kMaxTailSeconds)
      return 0;
    tailFrames_ += frames;
  }
  state.eventsThisRead = 0;
  if (fluid_synth_write_float(synth, frames, out, 0, 2, out, 1, 2) != FLUID_OK) return -1;
  return frames;
}

// Called with `rendering` held, the soundfont in. The synthesiser starts the
// piece as a fresh one would: no notes, every controller and program reset.
bool MidiPiece::PlayFromStart() {
  Synth& state = TheSynth();
  StopPlayer(state);
  fluid_synth_system_reset(state.made.synth);
  tailFrames_ = 0;
  state.loopEnded = false;
  state.player = new_fluid_player(state.made.synth);
  if (state.player && fluid_player_set_loop(state.player, loop_ ? -1 : 1) == FLUID_OK &&
      fluid_player_set_playback_callback(state.player, PlayEvent, &state) == FLUID_OK &&
      fluid_player_add_mem(state.player, file_.data(), file_.size()) == FLUID_OK &&
      fluid_player_play(state.player) == FLUID_OK) {
    state.playing = id_;
    return true;
  }
  StopPlayer(state);
  return false;
}

bool WaitForSoundFont() {
  Synth& state = TheSynth();
  std::unique_lock lock(state.mutex);
  state.loaded.wait(lock, [&] { return !state.loading; });
  return !state.soundFont.empty() && state.failure.empty();
}

}  // namespace kit
