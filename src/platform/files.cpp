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

bool IsDirectory(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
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

// Writes the bytes to `temp` and renames it over `target`. The name of the
// step that failed, or null.
const char* WriteAndReplace(const std::string& temp, const std::string& target, const void* data,
                            size_t size) {
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return "create";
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
  if (InjectedFailure() || std::rename(temp.c_str(), target.c_str()) != 0) return "rename";
  return nullptr;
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
  FILE* file = std::fopen(resolved.c_str(), mode);
  if (file != nullptr && reading && IsDirectory(fileno(file))) {
    std::fclose(file);
    file = nullptr;
    errno = EISDIR;
  }
  if (file == nullptr) {
    if (reading)
      kit::LogUnreadableFile("file", path, resolved, std::strerror(errno));
    else
      kit::LogLine("cannot open \"%s\" (%s) to write: %s", path, resolved.c_str(),
                   std::strerror(errno));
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
  const int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LogUnreadableFile(what, gamePath, resolved, std::strerror(errno));
    return false;
  }
  struct stat info;
  const char* problem = nullptr;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    problem = "not a regular file";
  else if (info.st_size > kMaxGameFileBytes)
    problem = "larger than the 64 MB a game file may have";
  size_t got = 0;
  if (problem == nullptr) {
    out->resize(static_cast<size_t>(info.st_size));
    if (!ReadAll(fd, out->data(), out->size(), &got)) problem = std::strerror(errno);
  }
  close(fd);
  if (problem != nullptr) {
    out->clear();
    LogUnreadableFile(what, gamePath, resolved, problem);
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
  const std::string temp = target + ".tmp";
  if (const char* failed = WriteAndReplace(temp, target, data, size)) {
    const std::string reason = std::strerror(errno);
    std::remove(temp.c_str());
    kit::LogLine("cannot write \"%s\" (%s): %s failed: %s; the old file is kept", path,
                 target.c_str(), failed, reason.c_str());
    return -1;
  }
  return 0;
}
