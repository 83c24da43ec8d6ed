/*
 * Computes a FileIdentity for a path after kit::FollowLinks has followed its trailing links. The
 * identity is the stat device and inode when the file exists. Otherwise it is the parent folder's
 * device and inode plus the name, and otherwise a normalised absolute path.
 */
#include "file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/link_walk.h"

namespace headless_runner {

namespace {

namespace fs = std::filesystem;

FileIdentity ToBeMade(const fs::path& path) {
  const fs::path name = path.filename();
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat found {};
  // A name of ".", ".." or nothing does not name a new entry in the folder, so such a path takes
  // the absolute-path form.
  if (!name.empty() && name != "." && name != ".." && stat(folder.c_str(), &found) == 0)
    return {found.st_dev, found.st_ino, name.string()};
  std::error_code error;
  return {0, 0, fs::absolute(path, error).lexically_normal().string()};
}

}  // namespace

std::string PathOpened(const std::string& path) {
  kit::Place place;
  if (!kit::PlaceOf(path, &place)) return path;
  struct stat end {};
  bool exists = false;
  kit::FollowLinks(&place, &end, &exists);
  return place.Path();
}

FileIdentity IdentityOf(const std::string& path) {
  const std::string file = PathOpened(path);
  struct stat found {};
  if (stat(file.c_str(), &found) == 0) return {found.st_dev, found.st_ino, ""};
  return ToBeMade(file);
}

}  // namespace headless_runner
