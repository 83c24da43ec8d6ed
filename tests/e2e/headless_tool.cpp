#include "headless_tool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "support/standin_data.h"

namespace fs = std::filesystem;

int RunHeadless(const std::string& arguments, const std::string& errorFile) {
  const std::string command = std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless " + arguments +
                              " 2>" + (errorFile.empty() ? "/dev/null" : "'" + errorFile + "'");
  const int status = std::system(command.c_str());
  // A run ended by a signal gives -1 rather than a code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ScreenshotAt(int frame, const fs::path& png) {
  return " --screenshot " + std::to_string(frame) + ":'" + png.string() + "'";
}

void ScriptedRun::SetUp() {
  work_ = testsupport::FreshWorkDir("scripted");
  fs::create_directories(work_ / "game");
  testsupport::LinkStandinResource((work_ / "game").string());
}

void ScriptedRun::TearDown() {
  fs::remove_all(work_);
}

SceneTrace ScriptedRun::Run(int frames, const std::string& script, const std::string& extra) const {
  std::ofstream(work_ / "input.txt") << script;
  const std::string arguments = "--dir '" + (work_ / "game").string() + "' --frames " +
                                std::to_string(frames) + " --input '" +
                                (work_ / "input.txt").string() + "' --trace '" +
                                (work_ / "trace.txt").string() + "' " + extra;
  EXPECT_EQ(RunHeadless(arguments), 0) << arguments;
  SceneTrace trace;
  std::ifstream in(work_ / "trace.txt");
  int frame = 0;
  int32_t scene = 0;
  int32_t clock = 0;
  std::string hash;
  // Reading stops at the end of the file or at the first line without these four fields.
  while (in >> frame >> scene >> clock >> hash) {
    // Lines in the same scene merge into one stretch; scenes 1,1,2,1 on frames 1-4 give
    // (1,1),(3,2),(4,1).
    if (trace.runs.empty() || trace.runs.back().second != scene) {
      trace.runs.emplace_back(frame, scene);
    }
    trace.lastFrame = frame;
    trace.lastClock = clock;
  }
  return trace;
}
