#include "platform/audio/music_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/audio/pcm_source.h"
#include "platform/files.h"

namespace kit {

namespace {

// Enough for a RIFF wrapper's form.
constexpr size_t kHeadBytes = 12;

bool BeginsAsMidi(const std::string& path) {
  std::string problem;
  const int fd = OpenRegularFile(path, O_RDONLY, &problem);
  if (fd < 0) return false;
  uint8_t head[kHeadBytes];
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  return got > 0 && SniffSoundFormat(head, static_cast<size_t>(got)) == SoundFormat::kMidi;
}

}  // namespace

bool FolderHoldsMidi(const std::string& hostFolder, size_t* looked) {
  *looked = 0;
  std::error_code error;
  std::filesystem::directory_iterator entry(hostFolder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (*looked == kMaxMusicFolderEntries) return false;
    ++*looked;
    if (BeginsAsMidi(entry->path().string())) return true;
  }
  return false;
}

}  // namespace kit
