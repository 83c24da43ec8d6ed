// Following the links at a save's path, and stopping where they leave the
// game's folder.
#include "platform/save_target.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/link_walk.h"

namespace {

namespace fs = std::filesystem;

using kit::Place;

// True when the real path `folder` is `root` or lies within it.
bool Within(const std::string& folder, const std::string& root) {
  const fs::path relative = fs::path(folder).lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// The file a save writes through to: only a regular file the player has
// not made read-only, or a name nothing stands at yet.
bool ChooseEnd(const Place& end, bool exists, const struct stat& info, kit::SaveTarget* target,
               std::string* problem) {
  if (exists && !S_ISREG(info.st_mode)) {
    *problem = kit::kNotRegular;
    return false;
  }
  // The mode bits count as well as access(): root may write anything.
  if (exists && ((info.st_mode & 0222) == 0 || access(end.Path().c_str(), W_OK) != 0)) {
    *problem = "the file is read-only";
    return false;
  }
  const struct stat nothing {};
  *target = {end.folder, end.name, exists, exists ? info : nothing, {}};
  return true;
}

// Where a link that is not followed led, for the log line.
std::string WhereItLed(const Place& link, const Place& end, bool leads, bool exists) {
  if (leads)
    return "a link to " + end.Path() + ", outside the game's folder, " +
           (exists ? "which is left as it is" : "where no file is made");
  std::error_code error;
  return "a link to " + fs::read_symlink(link.Path(), error).string() + ", which leads nowhere";
}

}  // namespace

std::string kit::SaveTarget::Path() const {
  return Place{folder, name}.Path();
}

bool kit::FindSaveTarget(const std::string& path, int64_t size, SaveTarget* target,
                         std::string* problem) {
  Place first;
  char root[PATH_MAX];
  struct stat firstInfo {};
  if (realpath(StartDirectory().c_str(), root) == nullptr || !kit::PlaceOf(path, &first) ||
      (lstat(first.Path().c_str(), &firstInfo) != 0 && errno != ENOENT)) {
    *problem = std::strerror(errno);
    return false;
  }
  Place end = first;
  struct stat info {};
  bool exists = false;
  const bool leads = kit::FollowLinks(&end, &info, &exists);
  const bool settingsFile = exists && S_ISREG(info.st_mode) && info.st_size == size;
  if (leads && (Within(end.folder, root) || settingsFile))
    return ChooseEnd(end, exists, info, target, problem);
  // A link that may not be followed gives way to the saved file, when it
  // stands in the game's folder itself.
  if (!S_ISLNK(firstInfo.st_mode) || !Within(first.folder, root)) {
    *problem = "its folder is " + first.folder + ", outside the game's folder, and " + end.Path() +
               " is no settings file the game saved there";
    return false;
  }
  *target = {first.folder, first.name, true, firstInfo, WhereItLed(first, end, leads, exists)};
  return true;
}
