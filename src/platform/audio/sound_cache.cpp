#include "platform/audio/sound_cache.h"

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <unordered_map>

namespace kit {

namespace {

constexpr size_t kFrameBytes = 2 * sizeof(float);

struct Kept {
  SoundFileKey key;
  std::shared_ptr<const DecodedSound> sound;
};

// By host path: a changed file takes the place of what it was.
std::unordered_map<std::string, Kept>& KeptSounds() {
  static std::unordered_map<std::string, Kept> kept;
  return kept;
}

// The bytes of every decoded sound alive, kept or held.
std::atomic<size_t> g_decodedBytes{0};

size_t BytesOf(const DecodedSound& sound) {
  return sound.samples.capacity() * sizeof(float);
}

int64_t Nanoseconds(const timespec& time) {
  return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// File times come from the kernel's coarse clock, in ticks of a few
// milliseconds: two changes within one tick carry the same time.
int64_t CoarseNowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return Nanoseconds(now);
}

}  // namespace

bool KeySoundFile(const std::string& hostPath, int rate, SoundFileKey* key) {
  // Read before the look, so a change after the look falls in this tick
  // or a later one.
  const int64_t lookedNs = CoarseNowNs();
  struct stat info;
  if (hostPath.empty() || stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  const int64_t changedNs = Nanoseconds(info.st_ctim);
  *key = {hostPath,
          rate,
          static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino),
          static_cast<int64_t>(info.st_size),
          Nanoseconds(info.st_mtim),
          changedNs,
          changedNs < lookedNs};
  return true;
}

std::shared_ptr<const DecodedSound> FindDecodedSound(const SoundFileKey& key) {
  auto found = KeptSounds().find(key.path);
  if (found == KeptSounds().end() || found->second.key != key) return nullptr;
  return found->second.sound;
}

std::shared_ptr<const DecodedSound> ShareDecodedSound(DecodedSound sound, const SoundFileKey* key) {
  const size_t bytes = BytesOf(sound);
  g_decodedBytes += bytes;
  std::shared_ptr<const DecodedSound> shared(new DecodedSound(std::move(sound)),
                                             [bytes](const DecodedSound* gone) {
                                               g_decodedBytes -= bytes;
                                               delete gone;
                                             });
  if (key && key->settled)
    KeptSounds()[key->path] = Kept{*key, shared};
  else if (key)
    KeptSounds().erase(key->path);
  return shared;
}

size_t DecodedSoundRoom(size_t wanted) {
  auto left = [] {
    const size_t used = g_decodedBytes.load();
    return used >= kMaxDecodedSoundBytes ? 0 : (kMaxDecodedSoundBytes - used) / kFrameBytes;
  };
  if (left() >= wanted) return left();
  std::erase_if(KeptSounds(),
                [](const auto& entry) { return entry.second.sound.use_count() == 1; });
  return left();
}

void ForgetDecodedSounds() {
  KeptSounds().clear();
}

}  // namespace kit
