// The kit.h sound operations, on the game thread.
#include <algorithm>

#include "platform/audio/sound_cache.h"
#include "platform/audio/sound_decode.h"
#include "platform/audio/sound_engine.h"
#include "platform/audio/volume_curve.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"

using kit::LoadedSound;
using kit::SoundMixer;

namespace {

// Decodes the file, within what the decoded sounds may still take, and
// shares the result; null after one log line per file and run (every
// resource load reloads every sound).
std::shared_ptr<const kit::DecodedSound> DecodeSoundFile(const char* path,
                                                         const std::string& searched,
                                                         const kit::SoundFileKey* key) {
  std::vector<uint8_t> bytes;
  if (!kit::ReadGameFileBytes(path, "sound", &bytes)) return nullptr;
  // Decoded and converted here, outside every lock the audio side takes.
  kit::DecodedSound decoded;
  std::string why;
  const size_t longest = static_cast<size_t>(kit::SoundRate()) * kit::kMaxSoundSeconds + 1;
  if (!kit::DecodeSound(std::move(bytes), kit::SoundRate(), &decoded, &why,
                        kit::DecodedSoundRoom(longest))) {
    if (decoded.overBudget)
      why = "decoded, it would take the sound effects past the " +
            std::to_string(kit::kMaxDecodedSoundBytes >> 20) + " MB they may take together";
    kit::LogUnreadableFile("sound", path, searched, why.c_str());
    return nullptr;
  }
  if (decoded.cut)
    kit::LogOnce("cut " + searched, "sound \"%s\" is longer than %d s; the rest is left out", path,
                 kit::kMaxSoundSeconds);
  return kit::ShareDecodedSound(std::move(decoded), key);
}

}  // namespace

int LoadSoundFile(const char* path) {
  if (!path) return -1;
  const std::string searched = kit::ResolveGamePath(path);
  kit::SoundFileKey key;
  const bool keyed = kit::KeySoundFile(searched, kit::SoundRate(), &key);
  std::shared_ptr<const kit::DecodedSound> decoded = keyed ? kit::FindDecodedSound(key) : nullptr;
  if (!decoded) decoded = DecodeSoundFile(path, searched, keyed ? &key : nullptr);
  if (!decoded) return -1;
  auto sound = std::make_unique<LoadedSound>();
  sound->decoded = std::move(decoded);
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
  SoundMixer().Play(handle, sound->decoded->samples.data(), sound->decoded->frames, sound->gain);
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

void PrepareMusicFolder(const char* folder) {
  if (folder) kit::PrepareMusicFolder(folder);
}
