// An exception that no handler takes ends the program with one log line, on
// stderr and in AppLog.txt, and an exit status of its own: never an abort.
#include "platform/uncaught.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/log.h"
#include "support/death_test_dir.h"

namespace {

struct Ending {
  const char* what;
  void (*fail)();
  int status;
  const char* line;
};

const Ending kEndings[] = {
    {"memory ran out", [] { throw std::bad_alloc(); }, kit::kExitOutOfMemory,
     "Out of memory: the game ends (exit status 4)"},
    {"a thread could not start",
     [] {
       throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
     },
     kit::kExitUncaughtError,
     "An error no part of the game handles: Resource temporarily unavailable; the game ends "
     "(exit status 5)"},
    {"something else was thrown", [] { throw 7; }, kit::kExitUncaughtError,
     "An unknown error ended the game (exit status 5)"},
    {"the program was ended without an exception", [] { std::terminate(); },
     kit::kExitUncaughtError, "An internal error ended the game (exit status 5)"},
};

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::string("()[]{}.*+?^$|\\").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string ReadText(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The test framework takes what the test's own statement throws, so the
// failure happens on a thread of its own, where nothing takes it.
void EndAfter(const std::string& dir, void (*fail)()) {
  kit::SetStartDirectory(dir);
  kit::SetLogEcho(true);
  kit::EndWithALineOnUncaughtExceptions();
  std::thread(fail).join();
}

TEST(UncaughtException, EndsTheProgramWithOneLineAndItsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const testsupport::DeathTestDir dir("uncaught");
  const std::filesystem::path log = std::filesystem::path(dir.path()) / "AppLog.txt";
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.what);
    std::filesystem::remove(log);
    const std::string line = std::string(ending.line) + "\n";
    EXPECT_EXIT(EndAfter(dir.path(), ending.fail), testing::ExitedWithCode(ending.status),
                "^" + Escaped(line) + "$");
    EXPECT_EQ(ReadText(log), line);
  }
}

}  // namespace
