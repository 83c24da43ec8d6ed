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
// it is decoded for, then the file's identity, size, last change of its
// bytes and last change of any kind, so a file changed or replaced since is
// decoded again. The change time is the one a program cannot set back: a
// file rewritten at the same size with its modification time restored
// still shows.
struct SoundFileKey {
  std::string path;
  int rate = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  // The file's last change lies in an earlier tick of the file system's
  // clock than the look: a change after it cannot carry the same time.
  bool settled = false;

  bool operator==(const SoundFileKey& other) const {
    return path == other.path && rate == other.rate && device == other.device &&
           inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
           changedNs == other.changedNs;
  }
};

// The key of the file at `hostPath` as it is now; false when the file
// cannot be looked at (it is read and refused as usual then).
bool KeySoundFile(const std::string& hostPath, int rate, SoundFileKey* key);

// The sound decoded before from the file `key` names, or null.
std::shared_ptr<const DecodedSound> FindDecodedSound(const SoundFileKey& key);

// `sound`, shared and counted against the budget; kept for later loads
// under `key` (in place of what that path held) when a key is given and
// settled. An unsettled file (changed in the very tick it was looked at)
// could change again unseen, so it is decoded anew at the next load.
std::shared_ptr<const DecodedSound> ShareDecodedSound(DecodedSound sound, const SoundFileKey* key);

// The frames of stereo that a new sound may still take. When fewer than
// `wanted` are left, the kept sounds no handle holds are let go first.
size_t DecodedSoundRoom(size_t wanted);

// Lets go of every kept sound; the ones handles hold go with the handles.
void ForgetDecodedSounds();

}  // namespace kit
