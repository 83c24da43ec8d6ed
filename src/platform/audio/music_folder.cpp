/*
 * Reads the folder's entries in directory order and stops at the first MIDI file or after
 * kMaxMusicFolderEntries. A folder that cannot be opened or read yields false.
 */
#include "platform/audio/music_folder.h"

#include <filesystem>

#include "platform/audio/midi_source.h"

namespace kit {

bool FolderHoldsMidi(const std::string& hostFolder, size_t* looked) {
  *looked = 0;
  std::error_code error;
  std::filesystem::directory_iterator entry(hostFolder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (*looked == kMaxMusicFolderEntries) return false;
    ++*looked;
    if (IsMidiFile(entry->path().string())) return true;
  }
  return false;
}

}  // namespace kit
