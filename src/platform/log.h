// The kit's log: stderr and AppLog.txt in the start directory.
#pragma once

namespace kit {

void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kit
