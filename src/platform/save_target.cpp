// Following the links at a save's path, and stopping where they leave the
// game's folder for a file of another name.
#include "platform/save_target.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/link_walk.h"

namespace {

namespace fs = std::filesystem;

using kit::Place;

bool WriteAccess(const std::string& path) {
  int (*const check)(const char*) = kit::SaveHooksForTests().writeAccess;
  return (check != nullptr ? check(path.c_str()) : access(path.c_str(), W_OK)) == 0;
}

// The real path of the game's folder; false, with errno set, when it has
// none.
bool GameFolder(std::string* root) {
  char real[PATH_MAX];
  if (realpath(kit::StartDirectory().c_str(), real) == nullptr) return false;
  *root = real;
  return true;
}

// True when the real path `folder` is `root` or lies within it: a sibling
// whose name begins with the root's ("game2" beside "game") does not.
bool Within(const std::string& folder, const std::string& root) {
  const fs::path relative = fs::path(folder).lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

std::string LinkText(const std::string& path) {
  std::error_code error;
  return fs::read_symlink(path, error).string();
}

// Why the regular file at `end` may not be replaced, or empty. The mode
// bits count as well as access(): root may write anything.
std::string WriteProblem(const Place& end, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) return "the file is read-only";
  if (WriteAccess(end.Path())) return {};
  switch (errno) {
    case EACCES:
    case EPERM:
      return "the file is read-only";
    case EROFS:
      return "its file system is read-only";
    case ENOENT:
      return "the file was removed as the save began";
    default:
      return std::strerror(errno);
  }
}

// The file a save writes through to: only a regular file that may be
// written, or a name nothing stands at yet.
bool ChooseEnd(const Place& end, bool exists, const struct stat& info, kit::SaveTarget* target,
               std::string* problem) {
  if (exists && !S_ISREG(info.st_mode)) {
    *problem = kit::kNotRegular;
    return false;
  }
  *problem = exists ? WriteProblem(end, info) : std::string();
  if (!problem->empty()) return false;
  const struct stat nothing {};
  *target = {end.folder, end.name, exists, exists ? info : nothing, {}};
  return true;
}

// Why the folder `at`, which lstat(2) finds, cannot hold a save's folders,
// or empty.
std::string FolderProblem(const fs::path& at) {
  struct stat info {};
  if (stat(at.c_str(), &info) == 0)
    return S_ISDIR(info.st_mode) ? std::string() : at.string() + " is no folder";
  if (errno == ENOENT)
    return at.string() + " is a link to " + LinkText(at) + ", where no folder is";
  return std::strerror(errno);
}

// Why the missing folders (the outermost last) may not be made, or empty:
// a folder of another name is never made outside the game's folder.
std::string MissingFoldersProblem(const std::vector<fs::path>& missing) {
  if (missing.empty()) return {};
  std::string root;
  Place outermost;
  if (!GameFolder(&root) || !PlaceOf(missing.back().string(), &outermost))
    return std::strerror(errno);
  if (!Within(outermost.folder, root))
    return "it would be made in " + outermost.folder + ", outside the game's folder";
  return {};
}

// Where a link that is not followed led, for the log line.
std::string WhereItLed(const Place& link, const Place& end, bool leads) {
  if (!leads) return "a link to " + LinkText(link.Path()) + ", which leads nowhere";
  return "a link to " + end.Path() + ", outside the game's folder and of another name";
}

}  // namespace

std::string kit::SaveTarget::Path() const {
  return Place{folder, name}.Path();
}

bool kit::FindSaveTarget(const std::string& path, SaveTarget* target, std::string* problem) {
  std::string root;
  Place first;
  if (!GameFolder(&root) || !PlaceOf(path, &first)) {
    *problem = std::strerror(errno);
    return false;
  }
  Place end = first;
  struct stat info {};
  struct stat firstInfo {};
  bool exists = false;
  const bool leads = FollowLinks(&end, &info, &exists, &firstInfo);
  if (!leads && !S_ISLNK(firstInfo.st_mode)) {
    *problem = std::strerror(errno);
    return false;
  }
  if (leads && (Within(end.folder, root) || NamesMatchIgnoringCase(end.name, first.name)))
    return ChooseEnd(end, exists, info, target, problem);
  const std::string led = WhereItLed(first, end, leads);
  // A link that may not be followed gives way to the saved file where it
  // stands in the game's folder; outside it, it is not the game's to replace.
  if (!Within(first.folder, root)) {
    *problem = "it is " + led + ", and stands in " + first.folder + ", outside the game's folder";
    return false;
  }
  const char* left = !leads ? "" : exists ? ", which is left as it is" : ", where no file is made";
  *target = {first.folder, first.name, true, firstInfo, led + left};
  return true;
}

bool kit::MakeSaveFolders(const std::string& path, std::string* problem) {
  std::vector<fs::path> missing;
  fs::path at = fs::path(path).parent_path();
  struct stat info {};
  while (lstat(at.c_str(), &info) != 0 && errno == ENOENT && at.has_relative_path()) {
    missing.push_back(at);
    at = at.parent_path();
  }
  *problem = FolderProblem(at);
  if (problem->empty()) *problem = MissingFoldersProblem(missing);
  for (auto folder = missing.rbegin(); problem->empty() && folder != missing.rend(); ++folder) {
    if (mkdir(folder->c_str(), 0777) != 0 && errno != EEXIST) *problem = std::strerror(errno);
  }
  if (!problem->empty()) *problem = "cannot make its folder: " + *problem;
  return problem->empty();
}
