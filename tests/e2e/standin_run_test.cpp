// The newcomer's first run: stand-in data, then the real program on the
// headless backend for two seconds of frames, without a missing file.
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
  // Settings files may be missing (the defaults hold); game data may not.
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.find("Resource\\"), std::string::npos) << line;
  fs::remove_all(dir);
}

}  // namespace
