// Following symbolic links one at a time, as the system follows them when
// it opens a path, so that a caller can look at where each leads: the saves
// and the headless runner's outputs.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kit {

// As many links as the kernel follows in one lookup before it gives up.
constexpr int kMaxLinkHops = 40;

// A name in a folder given by its real path, so that neither ".." nor a
// link on the way can make one place look like another.
struct Place {
  std::string folder;
  std::string name;

  std::string Path() const;
};

// The place `path` names. False, with errno set, when its folder does not
// exist or cannot be looked into.
bool PlaceOf(const std::string& path, Place* place);

// Follows the links standing at *place, each one's text taken from the
// folder it stands in, to where they end: *place is then the first place
// where no link stands, *info what stands there (as lstat(2) gives it) and
// *exists false when nothing does. *first, when given, is what stood at the
// place at the start. False, with *place the last link reached, when they
// lead nowhere: round in a loop, into a folder that does not exist, or to a
// place that cannot be looked at (errno says why).
bool FollowLinks(Place* place, struct stat* info, bool* exists, struct stat* first = nullptr);

}  // namespace kit
