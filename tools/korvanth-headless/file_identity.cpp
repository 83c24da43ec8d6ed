#include "file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace headless_runner {

namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path before it gives up.
constexpr int kMostLinks = 40;

// Where a symbolic link leads, relative targets taken from its folder;
// empty when `path` is no symbolic link.
fs::path LinkTarget(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return {};
  const fs::path target = fs::read_symlink(path, error);
  return error || target.empty() ? fs::path() : path.parent_path() / target;
}

FileIdentity ToBeMade(const fs::path& path) {
  const fs::path name = path.filename();
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat found {};
  if (!name.empty() && name != "." && name != ".." && stat(folder.c_str(), &found) == 0)
    return {found.st_dev, found.st_ino, name.string()};
  std::error_code error;
  return {0, 0, fs::absolute(path, error).lexically_normal().string()};
}

}  // namespace

std::string PathOpened(const std::string& path) {
  fs::path file = path;
  for (int links = 0; links < kMostLinks; ++links) {
    const fs::path target = LinkTarget(file);
    if (target.empty()) break;
    file = target;
  }
  return file.string();
}

FileIdentity IdentityOf(const std::string& path) {
  const std::string file = PathOpened(path);
  struct stat found {};
  if (stat(file.c_str(), &found) == 0) return {found.st_dev, found.st_ino, ""};
  return ToBeMade(file);
}

}  // namespace headless_runner
