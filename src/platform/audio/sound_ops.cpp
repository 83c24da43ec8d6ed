// The kit.h sound operations, on the game thread.
#include <algorithm>

#include "platform/audio/sound_decode.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/volume_curve.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"

using kit::LoadedSound;
using kit::SoundMixer;

int LoadSoundFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !kit::ReadGameFileBytes(path, "sound", &bytes)) return -1;
  // Decoded and converted here, outside every lock the audio side takes.
  kit::DecodedSound decoded;
  std::string why;
  // Every resource load reloads every sound: each bad file is named once.
  const std::string searched = kit::ResolveGamePath(path);
  if (!kit::DecodeSound(std::move(bytes), kit::SoundRate(), &decoded, &why)) {
    kit::LogUnreadableFile("sound", path, searched, why.c_str());
    return -1;
  }
  if (decoded.cut)
    kit::LogOnce("cut " + searched, "sound \"%s\" is longer than %d s; the rest is left out", path,
                 kit::kMaxSoundSeconds);
  auto sound = std::make_unique<LoadedSound>();
  sound->samples = std::move(decoded.samples);
  sound->frames = decoded.frames;
  return kit::LoadedSounds().Add(std::move(sound));
}

int SetSoundVolume(int volume, int handle) {
  LoadedSound* sound = kit::LoadedSounds().Find(handle);
  if (!sound) return -1;
  sound->gain = kit::EffectGain(volume);
  SoundMixer().SetVoiceGain(handle, sound->gain);
  return 0;
}

int PlaySoundHandle(int handle, int, int) {
  LoadedSound* sound = kit::LoadedSounds().Find(handle);
  if (!sound) return -1;
  SoundMixer().Play(handle, sound->samples.data(), sound->frames, sound->gain);
  return 0;
}

int DeleteAllSounds(int) {
  // The voices let go of the samples before they are freed.
  SoundMixer().StopAllVoices();
  kit::LoadedSounds().Clear();
  return 0;
}

int PlayFileAsSound(const char* path, int mode) {
  auto stream = kit::OpenMusicFile(path, mode == PLAY_LOOP);
  bool opened = stream != nullptr;
  SoundMixer().ReplaceFileSound(std::move(stream));
  return opened ? 0 : -1;
}

int StopFileSound() {
  SoundMixer().StopFileSound();
  return 0;
}

int PlayMusicFile(const char* path, int mode) {
  auto stream = kit::OpenMusicFile(path, mode == PLAY_LOOP);
  bool opened = stream != nullptr;
  // A piece that cannot play still ends the one before it: the game asked
  // for a change of music.
  SoundMixer().ReplaceMusic(std::move(stream));
  kit::MusicRequest& music = kit::RequestedMusic();
  music.path = path ? path : "";
  music.loop = mode == PLAY_LOOP;
  music.playing = opened;
  return opened ? 0 : -1;
}

int StopMusicFile() {
  SoundMixer().ReplaceMusic(nullptr);
  kit::MusicRequest& music = kit::RequestedMusic();
  music.path.clear();
  music.loop = music.playing = false;
  return 0;
}

int SetMusicVolume(int volume) {
  SoundMixer().SetMusicGain(kit::MusicGain(volume));
  kit::RequestedMusic().volume = std::clamp(volume, 0, 255);
  return 0;
}
