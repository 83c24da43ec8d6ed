#include "platform/audio/sound_engine.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/damage_log.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/music_folder.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_cache.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_worker.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/log.h"

namespace kit {

namespace {

constexpr int kSilentRate = 44100;
// The feeding thread tops the streams up this often; their rings hold far
// more than this.
constexpr auto kFeedInterval = std::chrono::milliseconds(5);

struct SoundEngine {
  Mixer mixer;
  MusicRequest music;
  HandleTable<LoadedSound> sounds;
  int rate = kSilentRate;
  bool deviceOpen = false;
  std::thread feeder;
  std::mutex feederMutex;
  std::condition_variable feederWake;
  bool stopFeeder = false;
};

// Never destroyed: a feeding thread left running by a program that skips
// ShutdownKit must not meet a destroyed engine at exit.
SoundEngine& Engine() {
  static SoundEngine* engine = new SoundEngine;
  return *engine;
}

void MixCallback(void*, float* out, int frames) {
  Engine().mixer.Render(out, frames);
}

void FeedUntilStopped() {
  SoundEngine& engine = Engine();
  std::unique_lock lock(engine.feederMutex);
  while (!engine.stopFeeder) {
    lock.unlock();
    engine.mixer.FeedStreams();
    lock.lock();
    engine.feederWake.wait_for(lock, kFeedInterval, [&] { return engine.stopFeeder; });
  }
}

// Music is opened again at every play: each file that cannot play, or
// cannot loop, is named once. Any thread.
void LogCannotPlay(const std::string& gamePath, const std::string& searched,
                   const std::string& why) {
  LogOnce("music " + searched, "cannot play music \"%s\": %s; it stays silent", gamePath.c_str(),
          why.c_str());
}

void LogPlaysOnce(const std::string& gamePath, const std::string& searched,
                  const std::string& why) {
  LogOnce("once " + searched, "music \"%s\" cannot loop: %s; it plays once", gamePath.c_str(),
          why.c_str());
}

// The worker reads and prepares the piece and says what it found. Damage
// inside a MIDI file is all found there, before the piece plays, so it is
// not watched for while playing.
std::unique_ptr<PcmSource> OpenMidi(bool loop, const std::string& gamePath,
                                    const std::string& searched, std::string* why) {
  std::string soundFont = FindSoundFont();
  if (soundFont.empty()) {
    *why = "no General MIDI soundfont is installed";
    return nullptr;
  }
  auto verdict = [gamePath, searched](bool refused, const std::string& found) {
    if (refused)
      LogCannotPlay(gamePath, searched, found);
    else
      LogPlaysOnce(gamePath, searched, found);
  };
  return OpenMidiFile(searched, SoundRate(), loop, soundFont, verdict, why);
}

// Recorded music is read here and decoded a little ahead, so that it starts
// at once.
std::unique_ptr<PcmSource> OpenRecorded(const char* path, const std::string& searched,
                                        std::string* why) {
  std::vector<uint8_t> bytes;
  if (!ReadGameFileBytes(path, "music", &bytes)) return nullptr;
  std::unique_ptr<PcmSource> source = OpenPcmSource(std::move(bytes), why);
  if (!source) {
    LogCannotPlay(path, searched, *why);
    return nullptr;
  }
  return LogDamageWhilePlaying(std::move(source), path, searched);
}

}  // namespace

Mixer& SoundMixer() {
  return Engine().mixer;
}

MusicRequest& RequestedMusic() {
  return Engine().music;
}

HandleTable<LoadedSound>& LoadedSounds() {
  return Engine().sounds;
}

int SoundRate() {
  return Engine().rate;
}

std::unique_ptr<MusicStream> OpenMusicFile(const char* path, bool loop) {
  if (!path) return nullptr;
  const std::string searched = ResolveGamePath(path);
  std::string why;
  if (!searched.empty() && IsMidiFile(searched)) {
    std::unique_ptr<PcmSource> midi = OpenMidi(loop, path, searched, &why);
    if (!midi) LogCannotPlay(path, searched, why);
    return midi ? std::make_unique<MusicStream>(std::move(midi), SoundRate(), loop) : nullptr;
  }
  std::unique_ptr<PcmSource> source = OpenRecorded(path, searched, &why);
  if (!source) return nullptr;
  auto stream = std::make_unique<MusicStream>(std::move(source), SoundRate(), loop);
  // A head start decoded here lets it start at once, before the feeding
  // thread runs.
  stream->FeedHeadStart();
  return stream;
}

void PrepareMusicFolder(const char* folder) {
  const std::string soundFont = FindSoundFont();
  if (soundFont.empty()) return;
  // Resolved here: the start directory belongs to the game thread.
  const std::string hostFolder = ResolveGamePath(folder);
  const int rate = SoundRate();
  RunOnSynthWorker([hostFolder, soundFont, rate] {
    size_t looked = 0;
    std::string why;
    if (!SynthWorkerStopping() && FolderHoldsMidi(hostFolder, &looked))
      WantSoundFont(soundFont, rate, &why);
  });
}

void StartSound() {
  SoundEngine& engine = Engine();
  Backend* backend = ActiveBackend();
  KeepFluidSynthOffAudioDevices();
  StartSynthWorker();
  engine.mixer.SetGameThread(std::this_thread::get_id());
  if (!backend) {
    LogLine("no backend: the game runs without sound");
    return;
  }
  // A backend without a device says why in its own log line.
  int rate = 0;
  if (!backend->OpenAudio(MixCallback, nullptr, &rate)) return;
  if (rate <= 0) {
    backend->CloseAudio();
    LogLine("the audio device gave no rate: the game runs without sound");
    return;
  }
  engine.rate = rate;
  engine.deviceOpen = true;
  if (backend->MixesOnGameThread()) return;
  engine.stopFeeder = false;
  engine.feeder = std::thread(FeedUntilStopped);
}

void StopSound() {
  SoundEngine& engine = Engine();
  // First: no job of the worker may outlive the device and the sound system
  // it ran beside.
  StopSynthWorker();
  if (engine.deviceOpen && ActiveBackend()) ActiveBackend()->CloseAudio();
  engine.deviceOpen = false;
  if (engine.feeder.joinable()) {
    {
      std::lock_guard lock(engine.feederMutex);
      engine.stopFeeder = true;
    }
    engine.feederWake.notify_all();
    engine.feeder.join();
  }
  engine.mixer.StopAllVoices();
  engine.sounds.Clear();
  // The next start may open a device of another rate, in another folder.
  ForgetDecodedSounds();
  engine.mixer.ReplaceMusic(nullptr);
  engine.mixer.ReplaceFileSound(nullptr);
  // The next start begins as a fresh run does: music at full volume.
  engine.mixer.SetMusicGain(1.0f);
  engine.music = MusicRequest{};
  engine.rate = kSilentRate;
}

}  // namespace kit
