// How the program ends when an exception reaches no handler, on any of its
// threads: one log line and an exit status of its own, never an abort.
#pragma once

namespace kit {

// The exit statuses of such an end (docs/game-files.md, "Exit statuses").
constexpr int kExitOutOfMemory = 4;    // std::bad_alloc
constexpr int kExitUncaughtError = 5;  // any other exception, or none

// From now on an exception that no handler takes ends the program at once
// with its line (on stderr and in AppLog.txt) and its status.
void EndWithALineOnUncaughtExceptions();

}  // namespace kit
