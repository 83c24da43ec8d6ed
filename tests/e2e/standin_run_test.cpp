// The newcomer's first run: stand-in data, then the real program on the
// headless backend for two seconds of frames, without a missing file and
// without an error for the settings a first start does not have yet; and
// every file the game reads in battles and story stages is in the data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "headless_tool.h"
#include "support/standin_data.h"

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

// The lines of a game directory's log that name a file the game could not
// read, or any game file at all (a picture smaller than its cut is one);
// the log is removed, so that the next run starts a new one.
std::vector<std::string> FileLines(const fs::path& gameDir) {
  std::ifstream logFile(gameDir / "AppLog.txt");
  std::vector<std::string> found;
  for (std::string line; std::getline(logFile, line);) {
    if (line.find("cannot read") != std::string::npos ||
        line.find("Resource\\") != std::string::npos)
      found.push_back(line);
  }
  fs::remove(gameDir / "AppLog.txt");
  return found;
}

// Every file the game reads at the start of a battle, on each arena, for
// each character in each costume, and at the start of each story stage, is
// in the stand-in data; so is every file of the road through the options
// and the menus into a battle. The files are read as a run starts, so a few
// frames do.
TEST(StandinRun, BattlesOnEveryArenaAndEveryStoryStageFindAllTheirFiles) {
  const fs::path work = testsupport::FreshWorkDir("files");
  const fs::path game = work / "game";
  fs::create_directories(game);
  testsupport::LinkStandinResource(game.string());
  const std::string dir = "--dir '" + game.string() + "' ";
  const auto expectAllFound = [&](const std::string& arguments) {
    ASSERT_EQ(RunHeadless(dir + arguments), 0) << arguments;
    for (const std::string& line : FileLines(game)) ADD_FAILURE() << arguments << ": " << line;
  };

  // Slot n of the 44 (four per battle) plays character n mod 11 in costume
  // n / 11, so eleven battles play every character in every costume.
  for (int battle = 0; battle < 11; ++battle) {
    std::string chars, costumes;
    for (int k = 0; k < 4; ++k) {
      const int n = 4 * battle + k;
      chars += (k > 0 ? "," : "") + std::to_string(n % 11);
      costumes += (k > 0 ? "," : "") + std::to_string(n / 11);
    }
    expectAllFound("--frames 5 --battle 'players=4 chars=" + chars + " costumes=" + costumes +
                   " arena=" + std::to_string(battle % 8) + "'");
  }
  for (int stage : {0, 1, 3, 5, 7, 9, 11, 13, 15})
    expectAllFound("--frames 5 --story " + std::to_string(stage));

  // The title's options and back, then play, free-for-all, two players, a
  // character and the first arena: the battle starts at frame 747.
  const fs::path script = work / "road.txt";
  std::ofstream(script) << "482 Z\n484 Down\n486 Down\n488 Z\n520 X\n522 Z\n"
                           "540 Up\n542 Up\n544 Z\n576 Down\n578 Z\n610 Z\n"
                           "642 Z\n644 Z\n646 Z\n678 Z\n";
  expectAllFound("--frames 760 --input '" + script.string() + "'");
  fs::remove_all(work);
}

}  // namespace
