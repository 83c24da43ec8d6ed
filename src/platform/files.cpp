// Opening and reading game files.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/text_mode.h"

namespace {

using kit::kNotRegular, kit::kOutsideGameFolder;

constexpr const char* kLink = "a link, which is not followed";
constexpr const char* kTooLarge = "larger than the 64 MB a game file may have";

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

// Empty when the open file may be read; else why not. A game file is read
// whole or in part, but none comes near the cap, and a damaged or hostile
// one must not cost the time or memory its size says.
std::string SizeProblem(int fd, off_t* size) {
  struct stat info;
  if (fstat(fd, &info) != 0) return std::strerror(errno);
  if (info.st_size > kit::kMaxGameFileBytes) return kTooLarge;
  *size = info.st_size;
  return {};
}

bool IsTextRead(const char* mode) {
  return mode[0] == 'r' && std::strchr(mode, 'b') == nullptr && std::strchr(mode, '+') == nullptr;
}

}  // namespace

// Opens with O_NONBLOCK so that a named pipe in place of a game file cannot
// hang the game at the open; the descriptor blocks again once it is known to
// be a regular file.
int kit::OpenRegularFile(const std::string& hostPath, int flags, std::string* problem) {
  const int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A pipe with no reader or a socket refuses a non-blocking open so.
    if (errno == ENXIO)
      *problem = kNotRegular;
    else if (errno == ELOOP && (flags & O_NOFOLLOW) != 0)
      *problem = kLink;
    else
      *problem = std::strerror(errno);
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
    return kit::OpenTextModeStream(bytes.data(), bytes.size());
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
  off_t size = 0;
  if (fd >= 0) problem = reading ? SizeProblem(fd, &size) : std::string();
  FILE* file = fd < 0 || !problem.empty() ? nullptr : fdopen(fd, mode);
  if (fd >= 0 && file == nullptr) {
    if (problem.empty()) problem = std::strerror(errno);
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
  std::string resolved, problem;
  if (ReadGameFileUnlogged(gamePath, out, &resolved, &problem)) return true;
  LogUnreadableFile(what, gamePath, resolved, problem.c_str());
  return false;
}

namespace {

template <class Bytes>
bool ReadWholeHostFile(const std::string& hostPath, Bytes* out, std::string* problem) {
  out->clear();
  const int fd = kit::OpenRegularFile(hostPath, O_RDONLY, problem);
  if (fd < 0) return false;
  off_t size = 0;
  *problem = SizeProblem(fd, &size);
  size_t got = 0;
  if (problem->empty()) {
    out->resize(static_cast<size_t>(size));
    if (!ReadAll(fd, out->data(), out->size(), &got)) *problem = std::strerror(errno);
  }
  close(fd);
  if (!problem->empty()) {
    out->clear();
    return false;
  }
  out->resize(got);  // the file may have shrunk since fstat
  return true;
}

template <class Bytes>
bool ReadWholeGameFile(const char* gamePath, Bytes* out, std::string* resolved,
                       std::string* problem) {
  out->clear();
  *resolved = kit::ResolveGamePath(gamePath);
  if (resolved->empty()) {
    *problem = kOutsideGameFolder;
    return false;
  }
  return ReadWholeHostFile(*resolved, out, problem);
}

}  // namespace

bool kit::ReadGameFileUnlogged(const char* gamePath, std::vector<uint8_t>* out,
                               std::string* resolved, std::string* problem) {
  return ReadWholeGameFile(gamePath, out, resolved, problem);
}

bool kit::ReadGameFileUnlogged(const char* gamePath, FileBytes* out, std::string* resolved,
                               std::string* problem) {
  return ReadWholeGameFile(gamePath, out, resolved, problem);
}

bool kit::ReadHostFileHead(const std::string& hostPath, uint8_t* head, size_t size, size_t* got,
                           std::string* problem) {
  *got = 0;
  const int fd = OpenRegularFile(hostPath, O_RDONLY, problem);
  if (fd < 0) return false;
  const bool read = ReadAll(fd, head, size, got);
  if (!read) *problem = std::strerror(errno);
  close(fd);
  return read;
}

bool kit::ReadHostFileUnlogged(const std::string& hostPath, std::vector<uint8_t>* out,
                               std::string* problem) {
  return ReadWholeHostFile(hostPath, out, problem);
}
