#include "platform/uncaught.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/log.h"

namespace kit {

namespace {

// Written into `line` without allocating, as memory may be what ran out;
// returns the exit status.
int Describe(char* line, size_t size) {
  try {
    if (const std::exception_ptr current = std::current_exception())
      std::rethrow_exception(current);
    std::snprintf(line, size, "An internal error ended the game (exit status %d)",
                  kExitUncaughtError);
  } catch (const std::bad_alloc&) {
    std::snprintf(line, size, "Out of memory: the game ends (exit status %d)", kExitOutOfMemory);
    return kExitOutOfMemory;
  } catch (const std::exception& error) {
    std::snprintf(line, size,
                  "An error no part of the game handles: %s; the game ends (exit status %d)",
                  error.what(), kExitUncaughtError);
  } catch (...) {
    std::snprintf(line, size, "An unknown error ended the game (exit status %d)",
                  kExitUncaughtError);
  }
  return kExitUncaughtError;
}

[[noreturn]] void EndProgram() {
  // Threads that fail together give one line: the first ends the program.
  static std::atomic_flag ending;
  if (ending.test_and_set()) {
    for (;;) pause();
  }
  char line[512];
  const int status = Describe(line, sizeof line);
  try {
    LogLine("%s", line);
  } catch (...) {
    // Not even the log's few bytes could be had: the line goes to stderr
    // alone.
    const size_t length = std::strlen(line);
    line[length] = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length + 1);
  }
  // No shutdown: the game's state is not to be trusted with one, and its
  // other threads may hold what a shutdown would wait for.
  _exit(status);
}

}  // namespace

void EndWithALineOnUncaughtExceptions() {
  std::set_terminate(EndProgram);
}

}  // namespace kit
