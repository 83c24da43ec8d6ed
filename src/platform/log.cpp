// Log lines go to stderr and are appended to AppLog.txt in the start
// directory, opened at the first line. The mixer may log from the audio
// thread, hence the lock.
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/files.h"
#include "platform/kit.h"

namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  // Set when AppLog.txt cannot be opened, so each line does not retry.
  bool fileFailed = false;
  std::unordered_set<std::string> missingLogged;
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

void WriteLine(const std::string& text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (state.file == nullptr && !state.fileFailed) {
    const std::string path = kit::StartDirectory() + "/AppLog.txt";
    state.file = std::fopen(path.c_str(), "a");
    state.fileFailed = state.file == nullptr;
  }
  if (state.file == nullptr) return;
  std::fprintf(state.file, "%s\n", text.c_str());
  std::fflush(state.file);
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

void kit::LogUnreadableFile(const char* what, const char* gamePath, const std::string& searchedPath,
                            const char* reason) {
  // A path refused before any search is told apart by the game path alone.
  const std::string key = searchedPath.empty() ? std::string("\\") + gamePath : searchedPath;
  {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.missingLogged.insert(key).second) return;
  }
  if (searchedPath.empty())
    LogLine("cannot read %s \"%s\": %s", what, gamePath, reason);
  else
    LogLine("cannot read %s \"%s\" (searched %s): %s", what, gamePath, searchedPath.c_str(),
            reason);
}

void kit::CloseLog() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
  state.fileFailed = false;
  // A new start directory has a log of its own that has named nothing yet.
  state.missingLogged.clear();
}
