// korvanth-headless as the end-to-end tests run it: as a program, with its
// exit code, its trace and the screenshots it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Runs korvanth-headless with these arguments; its exit code, or -1 when it
// did not exit. Its messages go to errorFile, or are dropped without one.
int RunHeadless(const std::string& arguments, const std::string& errorFile = "");

// The argument that has a run write frame `frame` to `png`.
std::string ScreenshotAt(int frame, const std::filesystem::path& png);

// (first frame, scene id) of every stretch of frames in one scene, and the
// last trace line's frame and clock.
struct SceneTrace {
  std::vector<std::pair<int, int32_t>> runs;
  int lastFrame = 0;
  int32_t lastClock = 0;
};

// A game directory game/ with the stand-in Resource folder, in a work
// directory of the test's own; runs read an input script and write a trace.
class ScriptedRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the program for `frames` frames with this input script and any
  // extra arguments.
  SceneTrace Run(int frames, const std::string& script, const std::string& extra = "") const;

  std::filesystem::path work_;
};
