// A work folder for death tests in the "threadsafe" style, whose child runs
// the test again from its start in a process of its own: the child takes
// the folder its parent made, named in the environment, so that what it
// writes there (AppLog.txt) is where the parent looks.
#pragma once

#include <string>

namespace testsupport {

class DeathTestDir {
 public:
  explicit DeathTestDir(const std::string& name);
  // The parent removes the folder; a child never gets here.
  ~DeathTestDir();
  DeathTestDir(const DeathTestDir&) = delete;
  DeathTestDir& operator=(const DeathTestDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testsupport
