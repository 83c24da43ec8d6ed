// Saving game files safely: a new temporary file renamed over the old one.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/save_target.h"

namespace {

using kit::kOutsideGameFolder;

int& SafeWriteStepsUntilFailure() {
  static int steps = 0;
  return steps;
}

// True when the test hook makes this step fail; errno then reads as a full
// disk.
bool InjectedFailure() {
  int& steps = SafeWriteStepsUntilFailure();
  if (steps <= 0 || --steps > 0) return false;
  errno = ENOSPC;
  return true;
}

// A new temporary file beside `name` in the folder, created exclusively:
// whatever stands at a name (a link planted there above all) is passed over,
// never followed or truncated.
int CreateTempBeside(int folder, const std::string& name, std::string* temp) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    const int fd =
        openat(folder, temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A positive decimal as std::to_string writes it: no sign, no leading zero.
template <typename T>
bool ReadPositive(const char** at, const char* end, T* value) {
  if (*at == end || **at < '1' || **at > '9') return false;
  const auto [next, error] = std::from_chars(*at, end, *value);
  *at = next;
  return error == std::errc();
}

// The process id in a temporary name that CreateTempBeside makes for
// `targetName` ("NAME.tmp-PID-N"), or 0 for any other name.
pid_t TempFileOwner(const std::string& name, const std::string& targetName) {
  const std::string prefix = targetName + ".tmp-";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* at = name.data() + prefix.size();
  const char* end = name.data() + name.size();
  pid_t pid = 0;
  unsigned serial = 0;
  if (!ReadPositive(&at, end, &pid) || at == end || *at++ != '-') return 0;
  if (!ReadPositive(&at, end, &serial) || at != end) return 0;
  return pid;
}

// Only a process that does not exist: one that exists but is another
// user's (EPERM) may still be saving.
bool ProcessEnded(pid_t pid) {
  return kill(pid, 0) == -1 && errno == ESRCH;
}

kit::SaveHooks& Hooks() {
  static kit::SaveHooks hooks;
  return hooks;
}

int Sync(int fd) {
  return Hooks().sync != nullptr ? Hooks().sync(fd) : fsync(fd);
}

int Rename(int folder, const std::string& from, const std::string& to) {
  return (Hooks().rename != nullptr ? Hooks().rename : renameat)(folder, from.c_str(), folder,
                                                                 to.c_str());
}

// The temporary files that saves of `targetName` whose process has ended
// left in the open folder; a running process may still be writing its own.
std::vector<std::string> TempFilesOfEndedSaves(int folder, const std::string& targetName) {
  std::vector<std::string> names;
  const int listing = dup(folder);
  DIR* entries = listing < 0 ? nullptr : fdopendir(listing);
  if (entries == nullptr) {
    if (listing >= 0) close(listing);
    return names;
  }
  while (const dirent* entry = readdir(entries)) {
    const pid_t owner = TempFileOwner(entry->d_name, targetName);
    if (owner != 0 && ProcessEnded(owner)) names.emplace_back(entry->d_name);
  }
  closedir(entries);
  return names;
}

// A save killed before its rename leaves its temporary file behind. Those
// whose process has ended are removed from the open folder, never by a path
// a link put in its place since could send elsewhere; whatever else stands
// at such a name is not ours to remove. `path` names the target for the log.
void RemoveTempFilesOfEndedSaves(int folder, const std::string& targetName,
                                 const std::string& path) {
  const std::vector<std::string> names = TempFilesOfEndedSaves(folder, targetName);
  if (Hooks().beforeRemoving) Hooks().beforeRemoving();
  int removed = 0;
  for (const std::string& name : names) {
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    removed += unlinkat(folder, name.c_str(), 0) == 0;
  }
  if (removed > 0)
    kit::LogLine("removed %d temporary files of %s that saves cut short left behind", removed,
                 path.c_str());
}

// Writes, flushes, syncs and closes. The name of the step that failed, or
// null.
const char* WriteAndClose(FILE* file, const void* data, size_t size) {
  const char* failed = nullptr;
  if (InjectedFailure() || (size > 0 && std::fwrite(data, 1, size, file) != size))
    failed = "write";
  else if (InjectedFailure() || std::fflush(file) != 0)
    failed = "flush";
  else if (InjectedFailure() || Sync(fileno(file)) != 0)
    failed = "sync";
  // The file is closed whatever happened before; a failed close can mean
  // lost bytes, so it counts as a failure too.
  const int savedErrno = errno;
  const bool closeFailed = std::fclose(file) != 0;
  if (failed != nullptr) {
    errno = savedErrno;
    return failed;
  }
  if (InjectedFailure() || closeFailed) return "close";
  return nullptr;
}

std::string Failed(const char* step) {
  return std::string(step) + " failed: " + std::strerror(errno);
}

// The folder opened without following a link anywhere on its path: a link
// put in place of a part of it since it was chosen fails the open.
int OpenFolder(const std::string& realPath) {
  int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::filesystem::path& part : std::filesystem::path(realPath).relative_path()) {
    if (fd < 0) return -1;
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int savedErrno = errno;
    close(fd);
    errno = savedErrno;
    fd = next;
  }
  return fd;
}

// True while what stands at the target's name is the entry the save was
// chosen for: whatever was put there since is not replaced.
bool StillChosen(int folder, const kit::SaveTarget& target) {
  struct stat now;
  if (fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
    return !target.exists && errno == ENOENT;
  return target.exists && now.st_dev == target.entry.st_dev && now.st_ino == target.entry.st_ino;
}

// Writes the bytes to a new temporary file in the folder and renames it over
// the target. Empty, or why it failed; no temporary file is left.
std::string WriteAndReplace(int folder, const kit::SaveTarget& target, const void* data,
                            size_t size) {
  std::string temp;
  const int fd = CreateTempBeside(folder, target.name, &temp);
  if (fd < 0) return Failed("create");
  const mode_t mode = target.entry.st_mode & 0777;
  FILE* file = target.KeepsMode() && fchmod(fd, mode) != 0 ? nullptr : fdopen(fd, "wb");
  std::string problem;
  if (file == nullptr) {
    problem = Failed("create");
    close(fd);
  } else if (const char* step = WriteAndClose(file, data, size)) {
    problem = Failed(step);
  }
  if (problem.empty() && !StillChosen(folder, target))
    problem = "something else took its place while it was saved";
  if (problem.empty() && (InjectedFailure() || Rename(folder, temp, target.name) != 0))
    problem = Failed("rename");
  if (!problem.empty()) unlinkat(folder, temp.c_str(), 0);
  return problem;
}

// The rename reaches the disk only with its folder: until then a power cut
// may bring back the old file. The new one is in place either way.
void SyncFolder(int folder, const char* gamePath, const std::string& path) {
  if (InjectedFailure() || Sync(folder) != 0)
    kit::LogLine(
        "saved \"%s\" (%s), but syncing its folder failed: %s; a power cut may yet undo "
        "the save",
        gamePath, path.c_str(), std::strerror(errno));
}

// Saves into the target's folder; 0, or -1 after a line saying why.
int SaveTo(const char* gamePath, const kit::SaveTarget& target, const void* data, size_t size) {
  const std::string path = target.Path();
  const int folder = OpenFolder(target.folder);
  if (folder >= 0) RemoveTempFilesOfEndedSaves(folder, target.name, path);
  const std::string problem =
      folder < 0 ? Failed("opening its folder") : WriteAndReplace(folder, target, data, size);
  if (problem.empty()) SyncFolder(folder, gamePath, path);
  if (folder >= 0) close(folder);
  if (!problem.empty()) {
    kit::LogLine("cannot write \"%s\" (%s): %s; the old file is kept", gamePath, path.c_str(),
                 problem.c_str());
    return -1;
  }
  if (!target.replacedLink.empty())
    kit::LogLine("\"%s\" (%s) was %s; the link is replaced by the saved file", gamePath,
                 path.c_str(), target.replacedLink.c_str());
  return 0;
}

}  // namespace

void kit::FailSafeWriteStep(int nth) {
  SafeWriteStepsUntilFailure() = nth;
}

int WriteGameFileSafely(const char* path, const void* data, size_t size) {
  if (path == nullptr || (data == nullptr && size > 0)) return -1;
  const std::string target = kit::ResolveGamePath(path);
  if (target.empty()) {
    kit::LogLine("cannot write \"%s\": %s", path, kOutsideGameFolder);
    return -1;
  }
  std::string problem;
  if (!kit::MakeSaveFolders(target, &problem)) {
    kit::LogLine("cannot write \"%s\" (%s): %s", path, target.c_str(), problem.c_str());
    return -1;
  }
  kit::SaveTarget where;
  if (!kit::FindSaveTarget(target, &where, &problem)) {
    kit::LogLine("cannot write \"%s\" (%s): %s; it is kept as it is", path, target.c_str(),
                 problem.c_str());
    return -1;
  }
  return SaveTo(path, where, data, size);
}

void RemoveUnfinishedSaves(const char* path) {
  const std::string target = path == nullptr ? std::string() : kit::ResolveGamePath(path);
  kit::SaveTarget where;
  std::string problem;
  // A file no save may replace gets no new temporary files either.
  if (target.empty() || !kit::FindSaveTarget(target, &where, &problem)) return;
  const int folder = OpenFolder(where.folder);
  if (folder < 0) return;
  RemoveTempFilesOfEndedSaves(folder, where.name, where.Path());
  close(folder);
}

void kit::SetSaveHooksForTests(SaveHooks hooks) {
  Hooks() = std::move(hooks);
}

const kit::SaveHooks& kit::SaveHooksForTests() {
  return Hooks();
}
