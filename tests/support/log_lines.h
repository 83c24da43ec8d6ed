// Counting what a log says.
#pragma once

#include <sstream>
#include <string>

namespace testsupport {

// The lines of `log` that hold `needle`.
inline int CountLines(const std::string& log, const std::string& needle) {
  std::istringstream lines(log);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.find(needle) != std::string::npos;
  return count;
}

}  // namespace testsupport
