// Log lines go to stderr and are appended to AppLog.txt in the start
// directory, opened at the first line. The mixer may log from the audio
// thread, hence the lock.
#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/files.h"
#include "platform/kit.h"

namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  // Set when AppLog.txt cannot be opened or written, so each line does not
  // retry.
  bool fileFailed = false;
  bool echo = true;
  std::unordered_set<std::string> saidOnce;
};

LogState& State() {
  static LogState state;
  return state;
}

std::string Format(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Only a regular file, and never through a link: a named pipe planted as
// AppLog.txt must not hang the game at its first line, nor a link make it
// append to whatever file the link names.
FILE* OpenLogFile(std::string* problem) {
  const std::string path = kit::StartDirectory() + "/AppLog.txt";
  const int fd = kit::OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, problem);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "a");
  if (file == nullptr) {
    *problem = std::strerror(errno);
    close(fd);
  }
  return file;
}

// A full disk or a log that cannot be opened must not silence the game:
// the lines stay on stderr, and the first says so once. The line that found
// the file gone goes there too, unless it has already.
void GiveUpLogFile(LogState* state, const std::string& problem, const std::string& line,
                   bool lineShown) {
  if (state->file != nullptr) std::fclose(state->file);
  state->file = nullptr;
  state->fileFailed = true;
  if (!lineShown) std::fprintf(stderr, "%s\n", line.c_str());
  std::fprintf(stderr, "cannot write %s/AppLog.txt: %s; log lines go to stderr only\n",
               kit::StartDirectory().c_str(), problem.c_str());
}

void WriteLine(const std::string& text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.echo || state.fileFailed) std::fprintf(stderr, "%s\n", text.c_str());
  if (state.fileFailed) return;
  std::string problem;
  if (state.file == nullptr) state.file = OpenLogFile(&problem);
  if (state.file == nullptr) return GiveUpLogFile(&state, problem, text, state.echo);
  if (std::fprintf(state.file, "%s\n", text.c_str()) < 0 || std::fflush(state.file) != 0)
    GiveUpLogFile(&state, std::strerror(errno), text, state.echo);
}

bool FirstTimeSaid(const std::string& key) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.saidOnce.insert(key).second;
}

}  // namespace

void kit::LogLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(Format(format, args));
  va_end(args);
}

void KitLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(Format(format, args));
  va_end(args);
}

void kit::LogOnce(const std::string& key, const char* format, ...) {
  if (!FirstTimeSaid(key)) return;
  va_list args;
  va_start(args, format);
  WriteLine(Format(format, args));
  va_end(args);
}

void kit::LogUnreadableFile(const char* what, const char* gamePath, const std::string& searchedPath,
                            const char* reason) {
  // A path refused before any search is told apart by the game path alone.
  if (searchedPath.empty())
    LogOnce(std::string("\\") + gamePath, "cannot read %s \"%s\": %s", what, gamePath, reason);
  else
    LogOnce(searchedPath, "cannot read %s \"%s\" (searched %s): %s", what, gamePath,
            searchedPath.c_str(), reason);
}

void kit::SetLogEcho(bool echo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

void kit::CloseLog() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
  state.fileFailed = false;
  // A new start directory has a log of its own that has named nothing yet.
  state.saidOnce.clear();
}
