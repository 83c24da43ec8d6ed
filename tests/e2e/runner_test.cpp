// korvanth-headless as a program: its exit codes, trace, state dump and
// screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_tool.h"
#include "shell/state_hash.h"
#include "state_file.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

struct TraceLine {
  int frame;
  int32_t scene;
  int32_t clock;
  std::string hash;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = testsupport::FreshWorkDir("e2e");
    fs::create_directories(work_ / "game");
  }
  void TearDown() override { fs::remove_all(work_); }

  // Runs the tool on the empty game directory; its exit code.
  int Run(const std::string& arguments, const std::string& script = "") const {
    std::string all = "--dir '" + (work_ / "game").string() + "' " + arguments;
    if (!script.empty()) {
      std::ofstream(work_ / "input.txt") << script;
      all += " --input '" + (work_ / "input.txt").string() + "'";
    }
    return RunCommand(all);
  }

  // Runs the tool on the empty game directory under `timeout`, so that a run
  // that blocks fails the test instead of hanging it (exit code 124).
  int RunBounded(const std::string& arguments) const {
    const std::string command = "timeout 10 " + std::string(KORVANTH_BINARY_DIR) +
                                "/korvanth-headless --dir '" + (work_ / "game").string() + "' " +
                                arguments + " 2>'" + (work_ / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs the tool with exactly these arguments, stderr kept in stderr.txt.
  int RunCommand(const std::string& arguments) const {
    return RunHeadless(arguments, (work_ / "stderr.txt").string());
  }

  std::string TracePath(const std::string& name = "trace.txt") const {
    return (work_ / name).string();
  }

  static std::vector<TraceLine> ReadTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream fields(text);
      TraceLine line{};
      std::string extra;
      EXPECT_TRUE(fields >> line.frame >> line.scene >> line.clock >> line.hash) << text;
      EXPECT_FALSE(fields >> extra) << text;
      EXPECT_EQ(line.hash.size(), 16u) << text;
      lines.push_back(line);
    }
    return lines;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path work_;
};

TEST_F(RunnerTest, EmptyDirectoryRunsEveryFrameInTheOpeningScene) {
  ASSERT_EQ(Run("--frames 300 --trace " + TracePath()), 0);
  const std::vector<TraceLine> trace = ReadTrace(TracePath());
  ASSERT_EQ(trace.size(), 300u);
  for (size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].frame, static_cast<int>(i) + 1);
    EXPECT_EQ(trace[i].scene, 9) << "frame " << trace[i].frame;
  }
}

TEST_F(RunnerTest, SameRunGivesTheSameTraceAndOtherInputAnother) {
  const std::string script = "20-25 Z+pad3:B2\n";
  ASSERT_EQ(
      Run("--frames 120 --date \"2001-02-03 04:05:06\" --trace " + TracePath("a.txt"), script), 0);
  ASSERT_EQ(
      Run("--frames 120 --date \"2001-02-03 04:05:06\" --trace " + TracePath("b.txt"), script), 0);
  const std::string first = ReadText(TracePath("a.txt"));
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, ReadText(TracePath("b.txt")));

  ASSERT_EQ(Run("--frames 120 --date \"2001-02-03 04:05:06\" --trace " + TracePath("c.txt"),
                "21-25 Z+pad3:B2\n"),
            0);
  const std::vector<TraceLine> a = ReadTrace(TracePath("a.txt"));
  const std::vector<TraceLine> c = ReadTrace(TracePath("c.txt"));
  ASSERT_EQ(a.size(), c.size());
  EXPECT_EQ(a[18].hash, c[18].hash);
  EXPECT_NE(a[19].hash, c[19].hash) << "the changed input on frame 20 must show in its hash";
}

// The state dump holds the bytes each frame's hash was taken over, and
// writing it leaves the trace as it was.
TEST_F(RunnerTest, TheStateDumpHoldsWhatEachTraceLineHashed) {
  testsupport::LinkStandinResource((work_ / "game").string());
  const std::string run =
      "--frames 400 --battle \"players=3 chars=0,2,3 cpu=1,1,1 arena=0\" --trace ";
  ASSERT_EQ(Run(run + TracePath("plain.txt")), 0);
  ASSERT_EQ(Run(run + TracePath() + " --state " + (work_ / "run.state").string()), 0);
  EXPECT_EQ(ReadText(TracePath()), ReadText(TracePath("plain.txt")));

  const std::vector<TraceLine> trace = ReadTrace(TracePath());
  ASSERT_EQ(trace.size(), 400u);
  headless_runner::StateFileReader reader;
  ASSERT_TRUE(reader.Open((work_ / "run.state").string())) << reader.Error();
  EXPECT_NE(reader.Schema().find("g_Players [4]"), std::string::npos);
  std::vector<uint8_t> state;
  for (const TraceLine& line : trace) {
    ASSERT_TRUE(reader.Next(&state)) << "frame " << line.frame << ": " << reader.Error();
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(HashStateBytes(state.data(), state.size())));
    ASSERT_EQ(line.hash, hash) << "frame " << line.frame;
  }
  EXPECT_FALSE(reader.Next(&state));
  EXPECT_EQ(reader.Error(), "");
}

TEST_F(RunnerTest, EscapeEndsTheProgramWithZero) {
  struct Case {
    std::string script;
    size_t lines;
  };
  const Case cases[] = {{"1-5 Escape\n", 0}, {"50 Escape\n", 50}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run("--frames 300 --trace " + TracePath(), c.script), 0) << c.script;
    EXPECT_EQ(ReadTrace(TracePath()).size(), c.lines) << c.script;
  }
}

TEST_F(RunnerTest, PausePollsConsumeScriptFrames) {
  ASSERT_EQ(Run("--frames 40 --trace " + TracePath(), "10 F5\n20 F5\n"), 0);
  const std::vector<TraceLine> trace = ReadTrace(TracePath());
  ASSERT_EQ(trace.size(), 40u);
  const int32_t beforePause = trace[8].clock;  // frame 9
  for (int frame = 10; frame <= 19; ++frame) {
    EXPECT_EQ(trace[frame - 1].frame, frame);
    EXPECT_EQ(trace[frame - 1].clock, beforePause) << "paused frame " << frame;
  }
  EXPECT_EQ(trace[19].clock, beforePause + 1);
  EXPECT_EQ(trace[20].clock, beforePause + 2);
}

TEST_F(RunnerTest, FramesRunningOutWhilePausedCloseTheWindow) {
  ASSERT_EQ(Run("--frames 12 --trace " + TracePath(), "5 F5\n"), 0);
  const std::vector<TraceLine> trace = ReadTrace(TracePath());
  ASSERT_EQ(trace.size(), 12u);
  EXPECT_EQ(trace.back().frame, 12);
  EXPECT_EQ(trace.back().clock, trace[4].clock);
}

// One line per script frame, pause polls included: the frame, its work in
// microseconds and the page faults taken meanwhile. The frames' work lies
// within the run, so together it cannot come to more than the whole run
// took.
TEST_F(RunnerTest, TimingsGiveEveryFrameItsWorkInMicroseconds) {
  const std::string timings = TracePath("timings.txt");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run("--frames 40 --timings " + timings, "10 F5\n20 F5\n"), 0);
  const auto run = std::chrono::steady_clock::now() - start;
  std::ifstream in(timings);
  int frames = 0;
  long long total = 0;
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    int frame = 0;
    long long micros = -1;
    long faults = -1;
    std::string extra;
    EXPECT_TRUE(fields >> frame >> micros >> faults) << text;
    EXPECT_FALSE(fields >> extra) << text;
    EXPECT_EQ(frame, ++frames) << text;
    EXPECT_GE(micros, 0) << text;
    EXPECT_GE(faults, 0) << text;
    total += micros;
  }
  EXPECT_EQ(frames, 40);
  EXPECT_LE(total, std::chrono::duration_cast<std::chrono::microseconds>(run).count());
  EXPECT_EQ(Run("--frames 5 --timings " + (work_ / "missing" / "t.txt").string()), 2);
}

TEST_F(RunnerTest, ScreenshotsAreWrittenAsPng) {
  const std::string shot = (work_ / "shot.png").string();
  ASSERT_EQ(Run("--frames 5 --screenshot 3:" + shot), 0);
  std::ifstream in(shot, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(RunnerTest, BadArgumentsOrScriptsExitWithTwo) {
  struct Case {
    std::string arguments;
    std::string script;
  };
  const Case cases[] = {
      {"--frames 0", ""},
      {"--frames ten", ""},
      {"--frames 10 --date 2001-02-03", ""},
      {"--frames 10 --screenshot shot.png", ""},
      {"--frames 10 --colour red", ""},
      {"--frames 10", "1 Jump\n"},
      {"--frames", ""},
      {"--frames 10 --dir /nonexistent/korvanth", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments, c.script), 2) << c.arguments << " / " << c.script;
    EXPECT_FALSE(ReadText((work_ / "stderr.txt").string()).empty()) << c.arguments;
  }
  EXPECT_EQ(RunCommand("--frames 10"), 2) << "--dir is required";
}

// Refused at the start, before any frame runs (no trace line is written),
// with a message that names the argument: a long run must not end with
// exit code 0 and no picture, nor run a folder as an empty script.
TEST_F(RunnerTest, UnwritableScreenshotsAndUnreadableInputsAreRefusedAtTheStart) {
  const std::string work = work_.string();
  struct Case {
    std::string arguments;
    const char* named;
  };
  const Case cases[] = {
      {"--screenshot 3:" + work + "/no/such/folder/shot.png", "--screenshot 3:"},
      {"--screenshot 3:" + work, "--screenshot 3:"},
      {"--input " + work, "--input"},
      {"--input " + work + "/missing.txt", "--input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    fs::remove(TracePath());
    EXPECT_EQ(Run("--frames 5 --trace " + TracePath() + " " + c.arguments), 2);
    EXPECT_FALSE(fs::exists(TracePath()));
    const std::string message = ReadText((work_ / "stderr.txt").string());
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
  }
  EXPECT_EQ(Run("--frames 5 --state " + work + "/no/such/folder/run.state"), 2);
  const std::string message = ReadText((work_ / "stderr.txt").string());
  EXPECT_NE(message.find("run.state"), std::string::npos) << message;
  // A screenshot of a frame the run never reaches, as it ends early, leaves
  // no file behind.
  EXPECT_EQ(Run("--frames 10 --screenshot 5:" + work + "/late.png", "1 Escape\n"), 0);
  EXPECT_FALSE(fs::exists(work_ / "late.png"));
}

// Each line is refused before any frame runs, with exit code 2 and a first
// line that names the option and what is wrong with it. None may be taken
// as something else: a date the calendar does not have, a padded number,
// a screenshot the run cannot reach, a device or pipe read as a script (a
// pipe blocks the open for ever, /dev/zero never ends), an output named
// twice or not at all, an unknown option as one missing its value.
TEST_F(RunnerTest, ArgumentsOutsideTheirRulesAreRefusedWithTheProblem) {
  const std::string work = work_.string();
  ASSERT_EQ(mkfifo((work_ / "pipe").c_str(), 0600), 0);
  std::ofstream(work_ / "big.txt").close();
  fs::resize_file(work_ / "big.txt", 16 * 1024 * 1024 + 1);
  const std::string run = "--frames 5 ";
  const std::string battle = " --battle 'players=2 chars=0,1 arena=0'";
  struct Case {
    std::string arguments;
    const char* named;
    const char* problem;
  };
  const Case cases[] = {
      {run + "--date '2000-02-31 12:00:00'", "--date", "day"},
      {run + "--date '2001-02-29 12:00:00'", "--date", "day"},
      {run + "--date '2100-02-29 12:00:00'", "--date", "day"},
      {run + "--date '2000-04-31 12:00:00'", "--date", "day"},
      {run + "--date '0000-01-01 12:00:00'", "--date", "year"},
      {run + "--date '1969-12-31 23:59:59'", "--date", "year"},
      {run + "--date '-999-01-01 12:00:00'", "--date", "YYYY-MM-DD hh:mm:ss"},
      {run + "--date '+200-01-01 12:00:00'", "--date", "YYYY-MM-DD hh:mm:ss"},
      {run + "--date '2000- 1-01 12:00:00'", "--date", "YYYY-MM-DD hh:mm:ss"},
      {run + "--date '2000-01-01  1:00:00'", "--date", "YYYY-MM-DD hh:mm:ss"},
      {run + "--date '2000-1-1 1:2:3'", "--date", "YYYY-MM-DD hh:mm:ss"},
      {run + "--screenshot 99:" + work + "/late.png", "--screenshot 99:", "after the last"},
      {"--frames ' 5'", "--frames", "whole number"},
      {"--frames +5", "--frames", "whole number"},
      {"--frames 5 --story ' 1'", "--story", "odd stage"},
      {run + "--input " + work + "/pipe", "--input", "not a regular file"},
      // Stands for every device: /dev/zero, where the mend is missing, fills memory.
      {run + "--input /dev/null", "--input", "not a regular file"},
      {run + "--input " + work + "/big.txt", "--input", "16 MB"},
      {run + "--trace " + work + "/pipe", "--trace", "pipe"},
      {run + "--timings ''", "--timings", "empty"},
      {run + "--frames 6", "--frames", "twice"},
      {run + "--dir " + work, "--dir", "twice"},
      {run + battle + battle, "--battle", "twice"},
      {run + "--trace " + work + "/t.txt --timings " + work + "/./t.txt", "--timings", "same file"},
      {run + "--screenshot 2:" + work + "/a.png --screenshot 3:" + work + "/a.png",
       "--screenshot 3:", "same file"},
      {run + "--screenshot 0:" + work + "/a.png", "--screenshot", "from 1"},
      {run + "--bogus", "--bogus", "unknown option"},
      {run + "--bogus ''", "--bogus", "unknown option"},
      {run + "extra", "extra", "unknown option"},
      {"--trace --frames 5", "--trace", "missing value"},
      {"--trace " + work + "/t.txt", "--frames", "--frames is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(RunBounded(c.arguments), 2);
    std::istringstream message(ReadText((work_ / "stderr.txt").string()));
    std::string first;
    std::getline(message, first);
    EXPECT_NE(first.find(c.named), std::string::npos) << first;
    EXPECT_NE(first.find(c.problem), std::string::npos) << first;
  }
}

// Two names of one file clash however they are written, and no output may
// be the input script: each is refused before any frame runs, the line
// naming both options, and the script is left as it was. Files that only
// look alike by their names run.
TEST_F(RunnerTest, OneFileNamedTwiceIsRefusedWhateverItsNames) {
  const std::string work = work_.string() + "/";
  const std::string script = "1-3 Z\n";
  std::ofstream(work + "input.txt") << script;
  std::ofstream(work + "old.txt").close();
  fs::create_hard_link(work + "old.txt", work + "hard.txt");
  fs::create_hard_link(work + "input.txt", work + "input-hard.txt");
  fs::create_symlink("state.bin", work_ / "to-state");  // dangling until the state is written
  fs::create_symlink("to-state", work_ / "to-to-state");
  fs::create_symlink("shot.png", work_ / "to-shot");
  fs::create_directories(work_ / "d" / "deeper");
  fs::create_symlink("d/deeper", work_ / "in-d");  // in-d/.. is d, not the work folder
  const std::string input = "--input " + work + "input.txt ";
  struct Case {
    std::string arguments;
    std::string later;
    std::string earlier;
  };
  const Case cases[] = {
      {"--state " + work + "state.bin --trace " + work + "to-state", "--state ", "--trace "},
      {"--state " + work + "state.bin --timings " + work + "to-to-state", "--state ", "--timings "},
      {"--trace " + work + "old.txt --timings " + work + "hard.txt", "--timings ", "--trace "},
      {"--trace " + work + "d/../t.txt --timings " + work + "t.txt", "--timings ", "--trace "},
      {input + "--trace " + work + "input.txt", "--trace ", "--input "},
      {input + "--state " + work + "input-hard.txt", "--state ", "--input "},
      {"--trace " + work + "to-shot --screenshot 2:" + work + "shot.png",
       "--screenshot 2:", "--trace "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(RunBounded("--frames 3 " + c.arguments), 2);
    std::istringstream message(ReadText((work_ / "stderr.txt").string()));
    std::string first;
    std::getline(message, first);
    EXPECT_NE(first.find(c.later + work), std::string::npos) << first;
    EXPECT_NE(first.find("the same file as " + c.earlier + work), std::string::npos) << first;
  }
  EXPECT_EQ(ReadText(work + "input.txt"), script);
  EXPECT_FALSE(fs::exists(work_ / "state.bin"));

  EXPECT_EQ(
      RunBounded("--frames 3 " + input + "--trace " + work + "in-d/../t.txt --timings " + work +
                 "t.txt --state " + work + "to-state --screenshot 2:" + work + "to-shot"),
      0)
      << ReadText((work_ / "stderr.txt").string());
  EXPECT_EQ(ReadTrace(work + "d/t.txt").size(), 3u);
  EXPECT_TRUE(fs::exists(work_ / "state.bin"));
  EXPECT_TRUE(fs::exists(work_ / "shot.png"));  // through a link to a file not yet made
  EXPECT_EQ(ReadText(work + "input.txt"), script);
}

// A file that opens but cannot take what the run writes (a full disk) ends
// the run with exit code 3 and a message, never with 0.
TEST_F(RunnerTest, OutputsThatFailDuringTheRunEndItWithAnError) {
  for (const char* option : {"--trace", "--timings", "--state"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(Run(std::string("--frames 3 ") + option + " /dev/full"), 3);
    const std::string message = ReadText((work_ / "stderr.txt").string());
    EXPECT_NE(message.find("/dev/full"), std::string::npos) << message;
  }
}

}  // namespace
