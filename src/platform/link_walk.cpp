/*
 * Turns a written path into a Place whose folder is resolved by realpath, then steps through
 * symbolic links one at a time with lstat and read_symlink, running each target through PlaceOf so
 * the next step starts from a real folder.
 */
#include "platform/link_walk.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string kit::Place::Path() const {
  return (fs::path(folder) / name).string();
}

bool kit::PlaceOf(const std::string& path, Place* place) {
  const fs::path written(path);
  // A bare name such as "save.dat" has no parent, so its folder is the working directory.
  const fs::path folder = written.has_parent_path() ? written.parent_path() : fs::path(".");
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) == nullptr) return false;
  *place = {real, written.filename().string()};
  return true;
}

bool kit::FollowLinks(Place* place, struct stat* info, bool* exists, struct stat* first) {
  const struct stat nothing {};
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    *exists = lstat(place->Path().c_str(), info) == 0;
    if (hops == 0 && first != nullptr) *first = *exists ? *info : nothing;
    // A missing entry ends the walk normally; any other lstat error leaves errno for the caller.
    if (!*exists) return errno == ENOENT;
    if (!S_ISLNK(info->st_mode)) return true;
    std::error_code error;
    const fs::path text = fs::read_symlink(place->Path(), error);
    Place next;
    // operator/ keeps an absolute link text whole and joins a relative one to the link's own
    // folder.
    if (error || !PlaceOf((fs::path(place->folder) / text).string(), &next)) return false;
    *place = next;
  }
  // Finding a link at each of the 41 checks counts as a loop.
  errno = ELOOP;
  return false;
}
