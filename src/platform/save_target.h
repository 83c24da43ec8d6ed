// Where a save of a game file lands when links stand in the way. A game
// folder is often taken from elsewhere, and a link planted in it must not
// let a save reach the player's own files.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace kit {

// The entry a save replaces: `name` in `folder`, a real path (no links in
// it). `entry` is what stood there when it was chosen, and a save replaces
// only that.
struct SaveTarget {
  std::string folder;
  std::string name;
  bool exists = false;
  struct stat entry {};
  // Set when a link at the game file's own name is replaced by the saved
  // file instead of followed: where it led, for the log line.
  std::string replacedLink;

  std::string Path() const;
  // The new file keeps the mode of a regular file it replaces.
  bool KeepsMode() const { return exists && S_ISREG(entry.st_mode); }
};

// Where a save of `size` bytes to the host path `path` goes. Links at the
// path are followed only to what lies in the game's folder (the start
// directory; real paths compared) or to a regular file of `size` bytes, a
// settings file the player keeps elsewhere. Any other link is itself the
// entry replaced, with `replacedLink` saying where it led: one that leads
// elsewhere outside, or nowhere (a loop, a missing folder). False, with
// *problem set, when nothing may be replaced: the end is no regular file or
// is read-only, or the path's folder lies outside the game's folder and
// holds no settings file. A size of -1 never matches a file outside.
bool FindSaveTarget(const std::string& path, int64_t size, SaveTarget* target,
                    std::string* problem);

}  // namespace kit
