// The kit's log: stderr and AppLog.txt in the start directory.
#pragma once

#include <string>

namespace kit {

void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs a file the game asked for and the kit could not read, once per
// searched path per run: loaders ask for the same missing file again and
// again. `what` names the kind of file ("picture", "sound", ...), `reason`
// why it could not be read; `searchedPath` is empty for a path refused
// before any search.
void LogUnreadableFile(const char* what, const char* gamePath, const std::string& searchedPath,
                       const char* reason);

// Logs a line about a game file once per run: loaders ask for the same
// files at every resource load. `key` tells apart the files and what is
// said about them.
void LogOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether lines also go to stderr while AppLog.txt takes them (on at
// start). Test suites turn it off: each test reads its own folder's log, and
// a passing suite prints nothing but its results. Lines the file cannot take
// still go to stderr.
void SetLogEcho(bool echo);

// Closes AppLog.txt and forgets which files were named; the next line opens
// it again, in the start directory of that time.
void CloseLog();

}  // namespace kit
