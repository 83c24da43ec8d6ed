// Decoded sound effects kept across resource loads. Every load deletes all
// sounds and loads them again; a file unchanged since it was decoded is not
// decoded again: its new handle shares the samples. All decoded sounds,
// kept or held by handles, share one budget. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/sound_decode.h"

namespace kit {

// Over twelve minutes of stereo at 44.1 kHz, where the game's effects come
// to seconds; without it, 43 one-minute effects in 2.6 MB of 8-bit files
// would take a gigabyte.
constexpr size_t kMaxDecodedSoundBytes = size_t{256} << 20;

// What tells a file from the one decoded before: the host path and the rate
// it is decoded for, then the file's identity, size and last change, so a
// file changed or replaced since is decoded again.
struct SoundFileKey {
  std::string path;
  int rate = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;

  bool operator==(const SoundFileKey&) const = default;
};

// The key of the file at `hostPath` as it is now; false when the file
// cannot be looked at (it is read and refused as usual then).
bool KeySoundFile(const std::string& hostPath, int rate, SoundFileKey* key);

// The sound decoded before from the file `key` names, or null.
std::shared_ptr<const DecodedSound> FindDecodedSound(const SoundFileKey& key);

// `sound`, shared and counted against the budget; kept for later loads
// under `key` (in place of what that path held) when a key is given.
std::shared_ptr<const DecodedSound> ShareDecodedSound(DecodedSound sound, const SoundFileKey* key);

// The frames of stereo that a new sound may still take. When fewer than
// `wanted` are left, the kept sounds no handle holds are let go first.
size_t DecodedSoundRoom(size_t wanted);

// Lets go of every kept sound; the ones handles hold go with the handles.
void ForgetDecodedSounds();

}  // namespace kit
