// Game paths to host paths. The game names its files Windows-style
// ("Resource\\Bgm\\01.bgm") and was written for a file system that ignores
// case, while the data it is given may be cased differently.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/kit.h"
#include "platform/log.h"

namespace {

std::string& StartDirectoryStorage() {
  static std::string directory;
  return directory;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The components of a game path, or false when the path would leave the
// start directory: dialogue scripts and other data name files, and data
// must not reach outside the game's own folder.
bool SplitGamePath(const std::string& path, std::vector<std::string>* components) {
  if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  std::string current;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\' && path[i] != '/') {
      current += path[i];
      continue;
    }
    if (current == "..") return false;
    if (!current.empty() && current != ".") components->push_back(current);
    current.clear();
  }
  return !components->empty();
}

}  // namespace

void kit::SetStartDirectory(const std::string& directory) {
  StartDirectoryStorage() = directory;
  ForgetFolderListings();
  CloseLog();
}

const std::string& kit::StartDirectory() {
  std::string& directory = StartDirectoryStorage();
  if (directory.empty()) {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    directory = error ? std::string(".") : working.string();
  }
  return directory;
}

std::string kit::ResolveGamePath(const char* gamePath) {
  std::vector<std::string> components;
  if (gamePath == nullptr || !SplitGamePath(gamePath, &components)) return {};
  std::string resolved = StartDirectory();
  bool matching = true;
  for (const std::string& component : components) {
    std::string name = component;
    if (matching && !Exists(resolved + "/" + component)) {
      name = FindEntryIgnoringCase(resolved, component);
      matching = !name.empty();
      if (!matching) name = component;
    }
    resolved += "/" + name;
  }
  return resolved;
}

int GameFileMissing(const char* path) {
  const std::string resolved = kit::ResolveGamePath(path);
  if (resolved.empty()) return 0;
  struct stat info;
  return stat(resolved.c_str(), &info) != 0 && errno == ENOENT ? 1 : 0;
}
