// Opening, reading and safely replacing game files.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/kit.h"
#include "platform/log.h"

namespace {

constexpr const char* kOutsideGameFolder = "the path leaves the game's folder";
constexpr const char* kNotRegular = "not a regular file";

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

bool ReadAll(int fd, uint8_t* data, size_t size, size_t* got) {
  *got = 0;
  while (*got < size) {
    const ssize_t n = read(fd, data + *got, size - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    *got += static_cast<size_t>(n);
  }
  return true;
}

// The open(2) flags of an fopen mode, or -1 for a mode fopen would refuse.
int FlagsOfMode(const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const int access = update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  const int exclusive = std::strchr(mode, 'x') != nullptr ? O_EXCL : 0;
  switch (mode[0]) {
    case 'r':
      return access;
    case 'w':
      return access | O_CREAT | O_TRUNC | exclusive;
    case 'a':
      return access | O_CREAT | O_APPEND | exclusive;
    default:
      return -1;
  }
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

// Text mode as the game's scripts were written for it: a CR LF pair reads as
// one LF and a byte 0x1A ends the text.
std::string ToTextMode(const std::vector<uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size() && bytes[i] != 0x1A; ++i)
    if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
      text += static_cast<char>(bytes[i]);
  return text;
}

// A read-only stream over text that the stream owns.
struct TextStream {
  std::string text;
  size_t position = 0;

  static ssize_t Read(void* cookie, char* buffer, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    const size_t n = std::min(size, stream->text.size() - stream->position);
    std::memcpy(buffer, stream->text.data() + stream->position, n);
    stream->position += n;
    return static_cast<ssize_t>(n);
  }

  static int Seek(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<TextStream*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(stream->position)
                                              : static_cast<off64_t>(stream->text.size());
    const off64_t target = base + *offset;
    if (target < 0 || target > static_cast<off64_t>(stream->text.size())) return -1;
    stream->position = static_cast<size_t>(target);
    *offset = target;
    return 0;
  }

  static int Close(void* cookie) {
    delete static_cast<TextStream*>(cookie);
    return 0;
  }
};

FILE* OpenTextStream(std::string text) {
  auto* stream = new TextStream{std::move(text)};
  FILE* file =
      fopencookie(stream, "r", {TextStream::Read, nullptr, TextStream::Seek, TextStream::Close});
  if (file == nullptr) delete stream;
  return file;
}

bool IsTextRead(const char* mode) {
  return mode[0] == 'r' && std::strchr(mode, 'b') == nullptr && std::strchr(mode, '+') == nullptr;
}

}  // namespace

void kit::FailSafeWriteStep(int nth) {
  SafeWriteStepsUntilFailure() = nth;
}

// Opens with O_NONBLOCK so that a named pipe in place of a game file cannot
// hang the game at the open; the descriptor blocks again once it is known to
// be a regular file.
int kit::OpenRegularFile(const std::string& hostPath, int flags, std::string* problem) {
  const int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A pipe with no reader or a socket refuses a non-blocking open so.
    *problem = errno == ENXIO ? kNotRegular : std::strerror(errno);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    *problem = kNotRegular;
    close(fd);
    return -1;
  }
  return fd;
}

FILE* OpenGameFile(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  if (IsTextRead(mode)) {
    std::vector<uint8_t> bytes;
    if (!kit::ReadGameFileBytes(path, "file", &bytes)) return nullptr;
    return OpenTextStream(ToTextMode(bytes));
  }
  const bool reading = mode[0] == 'r';
  const std::string resolved = kit::ResolveGamePath(path);
  if (resolved.empty()) {
    kit::LogLine("cannot open \"%s\": %s", path, kOutsideGameFolder);
    return nullptr;
  }
  const int flags = FlagsOfMode(mode);
  std::string problem = std::strerror(EINVAL);
  const int fd = flags < 0 ? -1 : kit::OpenRegularFile(resolved, flags, &problem);
  FILE* file = fd < 0 ? nullptr : fdopen(fd, mode);
  if (fd >= 0 && file == nullptr) {
    problem = std::strerror(errno);
    close(fd);
  }
  if (file == nullptr) {
    if (reading)
      kit::LogUnreadableFile("file", path, resolved, problem.c_str());
    else
      kit::LogLine("cannot open \"%s\" (%s) to write: %s", path, resolved.c_str(), problem.c_str());
  }
  return file;
}

bool kit::ReadGameFileBytes(const char* gamePath, const char* what, std::vector<uint8_t>* out) {
  out->clear();
  if (gamePath == nullptr) return false;
  const std::string resolved = ResolveGamePath(gamePath);
  if (resolved.empty()) {
    LogUnreadableFile(what, gamePath, {}, kOutsideGameFolder);
    return false;
  }
  std::string problem;
  const int fd = OpenRegularFile(resolved, O_RDONLY, &problem);
  if (fd < 0) {
    LogUnreadableFile(what, gamePath, resolved, problem.c_str());
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0)
    problem = std::strerror(errno);
  else if (info.st_size > kMaxGameFileBytes)
    problem = "larger than the 64 MB a game file may have";
  size_t got = 0;
  if (problem.empty()) {
    out->resize(static_cast<size_t>(info.st_size));
    if (!ReadAll(fd, out->data(), out->size(), &got)) problem = std::strerror(errno);
  }
  close(fd);
  if (!problem.empty()) {
    out->clear();
    LogUnreadableFile(what, gamePath, resolved, problem.c_str());
    return false;
  }
  out->resize(got);  // the file may have shrunk since fstat
  return true;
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
  if (const char* failed = WriteAndReplace(where, data, size)) {
    kit::LogLine("cannot write \"%s\" (%s): %s failed: %s; the old file is kept", path,
                 where.path.c_str(), failed, std::strerror(errno));
    return -1;
  }
  return 0;
}
