/*
 * Prepares the shared test data tree and the game folders for each process and test.
 * StandinDataDir runs the make-standin-data tool once per process, and only when the tree's
 * completion mark is missing or older than the tool. A file lock keeps parallel test processes
 * from generating at the same time. The Link functions then give a game folder a Resource, in one
 * of three ways: the whole directory, one link for each top-level entry, or with every Bgm entry
 * linked to 00.bgm.
 */
#include "standin_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Written last, so its presence means the tree is whole.
constexpr const char* kCompleteMark = "standin.complete";

// The tree counts as current only when the mark exists and is no older than the tool. A failure to
// read the tool's time also counts as stale.
bool IsCurrent(const fs::path& dir, const fs::path& tool) {
  std::error_code error;
  const auto marked = fs::last_write_time(dir / kCompleteMark, error);
  if (error) return false;
  return marked >= fs::last_write_time(tool, error) && !error;
}

// The tree is generated into dir.new and then renamed into place, so a failed tool run leaves the
// old tree alone. The mark is written only after the rename, so an interrupted generation is
// redone on the next run.
void Generate(const fs::path& dir, const fs::path& tool) {
  const fs::path fresh = dir.string() + ".new";
  fs::remove_all(fresh);
  const std::string command = "'" + tool.string() + "' '" + fresh.string() + "'";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("make-standin-data failed: " + command);
  fs::remove_all(dir);
  fs::rename(fresh, dir);
  const int mark = ::open((dir / kCompleteMark).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (mark >= 0) ::close(mark);
}

// The tests' own tree: build/standin is the run command's game folder, with
// the player's settings and log in it, and no test touches it.
std::string MakeStandinDataDir() {
  const fs::path binaryDir = KORVANTH_BINARY_DIR;
  const fs::path dir = binaryDir / "tests-standin";
  const fs::path tool = binaryDir / "make-standin-data";
  // Test processes run in parallel: one generates while the others wait.
  const int lock = ::open((binaryDir / "tests-standin.lock").c_str(), O_CREAT | O_RDWR, 0644);
  // If the lock file cannot be opened, generation goes on without the lock. Closing the descriptor
  // releases the flock.
  if (lock >= 0) ::flock(lock, LOCK_EX);
  if (!IsCurrent(dir, tool)) Generate(dir, tool);
  if (lock >= 0) ::close(lock);
  return dir.string();
}

// A game directory removed again when the process ends.
class ProcessGameDir {
 public:
  // The folder is named by process id, so parallel processes get separate folders. A leftover
  // folder from an earlier process with the same id is cleared first.
  ProcessGameDir()
      : dir_(fs::temp_directory_path() / ("korvanth-game-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    LinkStandinResource(dir_.string());
  }
  ~ProcessGameDir() {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  const fs::path& Path() const { return dir_; }

 private:
  fs::path dir_;
};

}  // namespace

const std::string& StandinDataDir() {
  static const std::string dir = MakeStandinDataDir();
  return dir;
}

const std::string& StandinGameDir() {
  // This static is built on the first call and destroyed at process exit, and its destructor
  // removes the folder.
  static const ProcessGameDir gameDir;
  static const std::string dir = gameDir.Path().string();
  return dir;
}

void LinkStandinResource(const std::string& gameDir) {
  fs::create_directory_symlink(fs::path(StandinDataDir()) / "Resource",
                               fs::path(gameDir) / "Resource");
}

void LinkStandinFiles(const std::string& gameDir) {
  const fs::path resource = fs::path(gameDir) / "Resource";
  fs::create_directories(resource);
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(StandinDataDir()) / "Resource")) {
    fs::create_symlink(entry.path(), resource / entry.path().filename());
  }
}

void LinkStandinFilesWithQuickMusic(const std::string& gameDir) {
  LinkStandinFiles(gameDir);
  const fs::path music = fs::path(gameDir) / "Resource" / "Bgm";
  const fs::path standin = fs::path(StandinDataDir()) / "Resource" / "Bgm";
  // Removes the Bgm link that LinkStandinFiles made, so that a real folder can take its place.
  fs::remove(music);
  fs::create_directory(music);
  for (const fs::directory_entry& entry : fs::directory_iterator(standin))
    fs::create_symlink(standin / "00.bgm", music / entry.path().filename());
}

std::string FreshWorkDir(const std::string& name) {
  std::string leaf = "korvanth-" + name + "-" + std::to_string(getpid());
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    leaf += std::string("-") + test->name();
  // A test name holding '/' would otherwise add a directory level to the path.
  std::replace(leaf.begin(), leaf.end(), '/', '_');
  const fs::path dir = fs::temp_directory_path() / leaf;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

}  // namespace testsupport
