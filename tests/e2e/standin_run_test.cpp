// The newcomer's first run: stand-in data, then the real program on the
// headless backend for two seconds of frames, without a missing file and
// without an error for the settings a first start does not have yet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StandinRun, TheProgramRunsOnFreshStandinDataWithoutAMissingFile) {
  const fs::path binaryDir = KORVANTH_BINARY_DIR;
  const fs::path runner = binaryDir / "korvanth-headless";
  ASSERT_TRUE(fs::exists(runner)) << "korvanth-headless is not built";
  const fs::path dir = fs::temp_directory_path() / ("korvanth-run-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string generate =
      "'" + (binaryDir / "make-standin-data").string() + "' '" + dir.string() + "'";
  ASSERT_EQ(std::system(generate.c_str()), 0);

  const std::string run = "'" + runner.string() + "' --dir '" + dir.string() +
                          "' --frames 120 > '" + (dir / "run.out").string() + "' 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0);

  std::ifstream logFile(dir / "AppLog.txt");
  const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
  std::istringstream lines(log);
  // A first start: the settings are missing, which is information, not an
  // error; no file is unreadable, game data least of all.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("Resource\\"), std::string::npos) << line;
    EXPECT_EQ(line.find("cannot read"), std::string::npos) << line;
  }
  EXPECT_NE(log.find("Settings not found, the defaults are used"), std::string::npos) << log;
  fs::remove_all(dir);
}

}  // namespace
