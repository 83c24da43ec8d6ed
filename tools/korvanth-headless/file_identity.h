// Which file a path names, so that a run can tell two of its paths apart
// however they are written: through a symbolic or hard link, or with
// "dir/../x" for "x".
#pragma once

#include <sys/types.h>

#include <compare>
#include <string>

namespace headless_runner {

// A file that exists is its device and inode (name empty); one yet to be
// made is its folder's device and inode and its name there. When not even
// the folder exists, the absolute path, lexically normalised, stands in
// (device and inode 0; a name never holds '/', so it is told apart).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;

  auto operator<=>(const FileIdentity&) const = default;
};

// Where opening `path` leads: symbolic links at its end followed as open(2)
// follows them, a dangling one to the file that opening it would create.
std::string PathOpened(const std::string& path);

// The file that opening `path` reads or creates.
FileIdentity IdentityOf(const std::string& path);

}  // namespace headless_runner
