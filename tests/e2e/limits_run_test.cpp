// korvanth-headless under a limit on its address space (ulimit -v), drawing
// asked of four threads: the road into the attract demo and a four-player
// battle run all their frames, or end with the one out-of-memory line and
// exit status 4; never on a signal. The lowest limit leaves room for the
// menus but not for a battle set, nor, on most machines, for the drawing
// threads' stacks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/uncaught.h"
#include "support/address_space.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// In kilobytes, as ulimit -v counts: 1 GB, 300 MB, 150 MB.
constexpr int kLimits[] = {1 << 20, 300 << 10, 150 << 10};

struct Road {
  const char* name;
  int frames;
  const char* arguments;
};
const Road kRoads[] = {
    {"the road into the attract demo", 2400, ""},
    {"a four-player battle", 120, " --battle 'players=4 chars=0,2,3,0 cpu=1,1,1,1 arena=0'"},
};

constexpr const char* kOutOfMemoryLine = "Out of memory: the game ends (exit status 4)";

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LimitsRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { work_ = testsupport::FreshWorkDir("limits"); }
  void TearDown() override { fs::remove_all(work_); }

  // The run's wait status; its trace, stderr and AppLog.txt stay in `dir`.
  static int RunLimited(int kilobytes, const Road& road, const fs::path& dir) {
    const std::string command =
        "ulimit -v " + std::to_string(kilobytes) +
        " && KORVANTH_RENDER_THREADS=4 exec '" KORVANTH_BINARY_DIR "/korvanth-headless' --dir '" +
        (dir / "game").string() + "' --frames " + std::to_string(road.frames) + " --trace '" +
        (dir / "trace.txt").string() + "'" + road.arguments + " 2>'" +
        (dir / "stderr.txt").string() + "'";
    return std::system(command.c_str());
  }

  fs::path work_;
};

TEST_P(LimitsRun, RunsOrEndsWithItsLineNeverOnASignal) {
  if (!testsupport::kAddressSpaceCanBeLimited)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
  int run = 0;
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const fs::path dir = work_ / std::to_string(++run);
    fs::create_directories(dir / "game");
    testsupport::LinkStandinResource((dir / "game").string());
    const int status = RunLimited(GetParam(), road, dir);
    ASSERT_TRUE(WIFEXITED(status)) << "ended on signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(Lines(dir / "trace.txt").size(), static_cast<size_t>(road.frames));
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), kit::kExitOutOfMemory);
    const std::vector<std::string> said = Lines(dir / "stderr.txt");
    const std::vector<std::string> logged = Lines(dir / "game" / "AppLog.txt");
    ASSERT_FALSE(said.empty());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(said.back(), kOutOfMemoryLine);
    EXPECT_EQ(logged.back(), kOutOfMemoryLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitsRun, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param / 1024) + "MB";
                         });

}  // namespace
