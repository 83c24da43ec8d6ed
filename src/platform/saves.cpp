// Saving game files safely: a new temporary file renamed over the old one.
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

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"

namespace {

using kit::kNotRegular, kit::kOutsideGameFolder;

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

// The file a save replaces: the settings file itself, or the file its links
// lead to, so that a player who keeps the settings elsewhere keeps them there.
struct SaveTarget {
  std::string path;
  bool exists = false;
  mode_t mode = 0;  // kept on the new file when the old one exists
};

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

std::string LinkTarget(const std::string& link) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  if (error) return {};
  return (std::filesystem::path(link).parent_path() / target).string();
}

// False, with *problem set, when the file must not be replaced: it is not a
// regular file, or the player made it read-only.
bool FindSaveTarget(const std::string& path, SaveTarget* target, std::string* problem) {
  std::string current = path;
  for (int hops = 0; hops <= kMaxLinkHops && !current.empty(); ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        *problem = std::strerror(errno);
        return false;
      }
      *target = {current, false, 0};
      return true;
    }
    if (S_ISLNK(info.st_mode)) {
      current = LinkTarget(current);
      continue;
    }
    if (!S_ISREG(info.st_mode)) {
      *problem = kNotRegular;
      return false;
    }
    // The mode bits count as well as access(): root may write anything.
    if ((info.st_mode & 0222) == 0 || access(current.c_str(), W_OK) != 0) {
      *problem = "the file is read-only";
      return false;
    }
    *target = {current, true, static_cast<mode_t>(info.st_mode & 0777)};
    return true;
  }
  *problem = "its links lead nowhere";
  return false;
}

// A new temporary file beside `target`, created exclusively: whatever stands
// at a name (a link planted there above all) is passed over, never followed
// or truncated.
int CreateTempBeside(const std::string& target, std::string* temp) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = target + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

// A save killed before its rename leaves its temporary file behind. Those
// whose process has ended are removed; a running process may still be
// writing its own, and whatever else stands there is not ours to remove.
void RemoveTempFilesOfEndedSaves(const std::string& target) {
  const std::filesystem::path path(target);
  const std::string targetName = path.filename().string();
  std::error_code error;
  std::filesystem::directory_iterator entries(path.parent_path(), error);
  int removed = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const pid_t owner = TempFileOwner(entries->path().filename().string(), targetName);
    if (owner == 0 || !ProcessEnded(owner)) continue;
    std::error_code ignored;
    if (entries->symlink_status(ignored).type() != std::filesystem::file_type::regular) continue;
    removed += unlink(entries->path().c_str()) == 0;
  }
  if (removed > 0)
    kit::LogLine("removed %d temporary files of %s that saves cut short left behind", removed,
                 target.c_str());
}

// Writes, flushes, syncs and closes. The name of the step that failed, or
// null.
const char* WriteAndClose(FILE* file, const void* data, size_t size) {
  const char* failed = nullptr;
  if (InjectedFailure() || (size > 0 && std::fwrite(data, 1, size, file) != size))
    failed = "write";
  else if (InjectedFailure() || std::fflush(file) != 0)
    failed = "flush";
  else if (InjectedFailure() || fsync(fileno(file)) != 0)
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

// Writes the bytes to a new temporary file and renames it over the target.
// The name of the step that failed, or null; no temporary file is left.
const char* WriteAndReplace(const SaveTarget& target, const void* data, size_t size) {
  std::string temp;
  const int fd = CreateTempBeside(target.path, &temp);
  if (fd < 0) return "create";
  FILE* file = target.exists && fchmod(fd, target.mode) != 0 ? nullptr : fdopen(fd, "wb");
  const char* failed = nullptr;
  if (file == nullptr) {
    failed = "create";
    const int savedErrno = errno;
    close(fd);
    errno = savedErrno;
  } else {
    failed = WriteAndClose(file, data, size);
  }
  if (failed == nullptr &&
      (InjectedFailure() || std::rename(temp.c_str(), target.path.c_str()) != 0))
    failed = "rename";
  if (failed != nullptr) {
    const int savedErrno = errno;
    unlink(temp.c_str());
    errno = savedErrno;
  }
  return failed;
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
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
  if (error) {
    kit::LogLine("cannot write \"%s\" (%s): cannot create its folder: %s", path, target.c_str(),
                 error.message().c_str());
    return -1;
  }
  SaveTarget where;
  std::string problem;
  if (!FindSaveTarget(target, &where, &problem)) {
    kit::LogLine("cannot write \"%s\" (%s): %s; it is kept as it is", path, target.c_str(),
                 problem.c_str());
    return -1;
  }
  RemoveTempFilesOfEndedSaves(where.path);
  if (const char* failed = WriteAndReplace(where, data, size)) {
    kit::LogLine("cannot write \"%s\" (%s): %s failed: %s; the old file is kept", path,
                 where.path.c_str(), failed, std::strerror(errno));
    return -1;
  }
  return 0;
}

void RemoveUnfinishedSaves(const char* path) {
  const std::string target = path == nullptr ? std::string() : kit::ResolveGamePath(path);
  SaveTarget where;
  std::string problem;
  // A file no save may replace gets no new temporary files either.
  if (!target.empty() && FindSaveTarget(target, &where, &problem))
    RemoveTempFilesOfEndedSaves(where.path);
}
