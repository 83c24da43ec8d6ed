// Golden replays: each replay below runs in korvanth-headless on the
// stand-in data and must give the trace stored beside its input script,
// frame by frame. A change that alters the game fails here even when it
// alters every run alike; the stored state dump names the first frame that
// differs and the fields that differ in it, with both values.
//
// The goldens are rewritten only for a deliberate change of behaviour:
// bash scripts/update-golden.sh (docs/headless-runner.md, "Golden
// replays"), which runs this test with KORVANTH_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/kernels.h"
#include "state_diff.h"
#include "state_file.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* name;  // tests/golden/NAME.input, NAME.trace and NAME.state
  int frames;
  // korvanth-headless arguments beside --dir, --frames, --input, --trace
  // and --state; the date is fixed, as the random seed comes from it.
  const char* arguments;
};

void PrintTo(const Replay& replay, std::ostream* out) {
  *out << replay.name;
}

const Replay kReplays[] = {
    {"ffa_road", 2530, R"(--date "2000-01-01 12:00:00")"},
    {"team_road", 1342, R"(--date "2000-01-01 12:00:43")"},
    {"cpu_four", 700,
     R"(--date "2000-01-01 12:00:17" --battle "players=4 chars=1,4,8,10 cpu=1,1,1,1 arena=1")"},
    {"story_stage", 1000, R"(--date "2000-01-01 12:00:29" --story 1)"},
};

const Replay& ReplayNamed(const std::string& name) {
  for (const Replay& replay : kReplays) {
    if (replay.name == name) return replay;
  }
  throw std::invalid_argument("no replay " + name);
}

// Data\config.sav of every replay, so that the battles are short: one
// round win takes the match, and rounds have the shorter time.
const int32_t kOptions[11] = {1, 0, 0, 0, 0, 0, 1, 20, 19, 0, 0};

// Fields listed for the first frame that differs; the rest are counted.
constexpr size_t kFieldsShown = 12;

const fs::path& GoldenDir() {
  static const fs::path dir = fs::path(KORVANTH_SOURCE_DIR) / "tests" / "golden";
  return dir;
}

bool Updating() {
  const char* update = std::getenv("KORVANTH_UPDATE_GOLDEN");
  return update != nullptr && *update != '\0' && std::strcmp(update, "0") != 0;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const fs::path& path) {
  std::istringstream in(ReadText(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the replay into dir (trace.txt, state.bin), in a game folder of its
// own with the options file; `environment` goes before the command. The
// exit code, or -1.
int RunReplay(const Replay& replay, const fs::path& dir, const std::string& environment = "") {
  const fs::path game = dir / "game";
  fs::create_directories(game / "Data");
  testsupport::LinkStandinResource(game.string());
  std::ofstream(game / "Data" / "config.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(kOptions), sizeof kOptions);
  const std::string command =
      environment + " '" + KORVANTH_BINARY_DIR + "/korvanth-headless' --dir '" + game.string() +
      "' --frames " + std::to_string(replay.frames) + " --input '" +
      (GoldenDir() / (std::string(replay.name) + ".input")).string() + "' --trace '" +
      (dir / "trace.txt").string() + "' --state '" + (dir / "state.bin").string() + "' " +
      replay.arguments + " 2>'" + (dir / "errors.txt").string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The state of frame `frame` (from 1) in an open state file.
bool StateAt(headless_runner::StateFileReader& reader, int frame, std::vector<uint8_t>* state) {
  for (int f = 1; f <= frame; ++f) {
    if (!reader.Next(state)) return false;
  }
  return true;
}

// The fields that differ in the frame, one line each.
std::string DescribeFrame(const std::string& schemaText, const fs::path& expectedState,
                          const fs::path& actualState, int frame) {
  golden::StateSchema schema;
  std::string error;
  if (!schema.Parse(schemaText, &error)) return "  the stored schema is damaged: " + error + "\n";
  headless_runner::StateFileReader expected;
  headless_runner::StateFileReader actual;
  std::vector<uint8_t> e;
  std::vector<uint8_t> a;
  if (!expected.Open(expectedState.string()) || !StateAt(expected, frame, &e))
    return "  the stored state has no frame " + std::to_string(frame) + ": " + expected.Error() +
           "\n";
  if (!actual.Open(actualState.string()) || !StateAt(actual, frame, &a))
    return "  the run's state has no frame " + std::to_string(frame) + ": " + actual.Error() + "\n";
  size_t total = 0;
  const std::vector<golden::FieldDifference> fields = schema.Compare(e, a, kFieldsShown, &total);
  std::string text;
  for (const golden::FieldDifference& field : fields) {
    text += "  frame " + std::to_string(frame) + ": " + field.path + " expected " + field.expected +
            ", got " + field.actual + "\n";
  }
  if (total > fields.size()) {
    text += "  ... and " + std::to_string(total - fields.size()) + " more fields in frame " +
            std::to_string(frame) + "\n";
  }
  if (total == 0) text += "  the state dumps of that frame agree, the traces do not\n";
  return text;
}

// How a run (trace.txt and state.bin in `run`) departs from the golden;
// empty when it replays it exactly.
std::string Departure(const Replay& replay, const fs::path& run) {
  const fs::path goldenTrace = GoldenDir() / (std::string(replay.name) + ".trace");
  const fs::path goldenState = GoldenDir() / (std::string(replay.name) + ".state");
  headless_runner::StateFileReader expected;
  headless_runner::StateFileReader actual;
  if (!expected.Open(goldenState.string())) return "no golden: " + expected.Error();
  if (!actual.Open((run / "state.bin").string())) return "the run's state: " + actual.Error();
  const std::string layout = golden::FirstSchemaChange(expected.Schema(), actual.Schema());
  if (!layout.empty()) {
    return "the state layout changed (schema " + layout +
           "): the goldens need rewriting, with bash scripts/update-golden.sh, for a deliberate "
           "change named in its commit";
  }
  const std::vector<std::string> want = Lines(goldenTrace);
  const std::vector<std::string> got = Lines(run / "trace.txt");
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  if (line == want.size() && line == got.size()) return "";
  const int frame = static_cast<int>(line) + 1;
  std::string text = "first difference at frame " + std::to_string(frame) + "\n";
  text += "  trace expected: " + (line < want.size() ? want[line] : "(none)") + "\n";
  text += "  trace got:      " + (line < got.size() ? got[line] : "(none)") + "\n";
  if (line < want.size() && line < got.size())
    text += DescribeFrame(expected.Schema(), goldenState, run / "state.bin", frame);
  return text;
}

class GoldenReplay : public testing::TestWithParam<Replay> {
 protected:
  void SetUp() override { work_ = testsupport::FreshWorkDir("golden"); }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
};

// Rewrites the golden from two runs, one and four render threads, that
// must agree to the byte; says what changed against the old golden.
void Rewrite(const Replay& replay, const fs::path& work) {
  const fs::path one = work / "threads1";
  const fs::path four = work / "threads4";
  ASSERT_EQ(RunReplay(replay, one, "KORVANTH_RENDER_THREADS=1"), 0) << ReadText(one / "errors.txt");
  ASSERT_EQ(RunReplay(replay, four, "KORVANTH_RENDER_THREADS=4"), 0)
      << ReadText(four / "errors.txt");
  ASSERT_EQ(ReadText(one / "trace.txt"), ReadText(four / "trace.txt"))
      << "the trace depends on the number of render threads";
  ASSERT_EQ(ReadText(one / "state.bin"), ReadText(four / "state.bin"))
      << "the state depends on the number of render threads";
  const std::string name = replay.name;
  const std::string change =
      fs::exists(GoldenDir() / (name + ".state")) ? Departure(replay, one) : "new";
  std::cout << name << ": " << (change.empty() ? "unchanged" : "rewritten, " + change) << "\n";
  fs::copy_file(one / "trace.txt", GoldenDir() / (name + ".trace"),
                fs::copy_options::overwrite_existing);
  fs::copy_file(one / "state.bin", GoldenDir() / (name + ".state"),
                fs::copy_options::overwrite_existing);
}

TEST_P(GoldenReplay, ReplaysItsStoredTrace) {
  const Replay& replay = GetParam();
  if (Updating()) {
    Rewrite(replay, work_);
    return;
  }
  const fs::path run = work_ / "run";
  ASSERT_EQ(RunReplay(replay, run), 0) << ReadText(run / "errors.txt");
  const std::string departure = Departure(replay, run);
  EXPECT_TRUE(departure.empty()) << replay.name << ": " << departure;
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplay, testing::ValuesIn(kReplays),
                         [](const testing::TestParamInfo<Replay>& info) {
                           return std::string(info.param.name);
                         });

// How another machine may draw: with one render thread or four, and with
// whichever drawing kernels its processor has.
struct RenderSetting {
  const char* name;
  const char* environment;
  std::optional<kit::SimdLevel> kernels;
};

void PrintTo(const RenderSetting& setting, std::ostream* out) {
  *out << setting.environment;
}

const RenderSetting kRenderSettings[] = {
    {"threads1", "KORVANTH_RENDER_THREADS=1", std::nullopt},
    {"threads4", "KORVANTH_RENDER_THREADS=4", std::nullopt},
    {"scalar", "KORVANTH_RENDER_KERNELS=scalar", kit::SimdLevel::kScalar},
    {"sse2", "KORVANTH_RENDER_KERNELS=sse2", kit::SimdLevel::kSse2},
    {"avx2", "KORVANTH_RENDER_KERNELS=avx2", kit::SimdLevel::kAvx2},
    {"avx512", "KORVANTH_RENDER_KERNELS=avx512", kit::SimdLevel::kAvx512},
};

class GoldenRenderSetting : public testing::TestWithParam<RenderSetting> {
 protected:
  void SetUp() override { work_ = testsupport::FreshWorkDir("golden-render"); }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
};

// Nothing the game decides reads a pixel back, so the busiest replay, four
// CPU fighters, gives its golden under every setting.
TEST_P(GoldenRenderSetting, TheFourCpuReplayGivesItsGolden) {
  const RenderSetting& setting = GetParam();
  if (setting.kernels && kit::KernelsFor(*setting.kernels) == nullptr)
    GTEST_SKIP() << "this processor has no " << setting.name << " kernels";
  if (Updating()) GTEST_SKIP() << "the goldens are being rewritten";
  const Replay& replay = ReplayNamed("cpu_four");
  ASSERT_EQ(RunReplay(replay, work_, setting.environment), 0) << ReadText(work_ / "errors.txt");
  const std::string departure = Departure(replay, work_);
  EXPECT_TRUE(departure.empty()) << replay.name << " with " << setting.environment << ": "
                                 << departure;
}

INSTANTIATE_TEST_SUITE_P(Settings, GoldenRenderSetting, testing::ValuesIn(kRenderSettings),
                         [](const testing::TestParamInfo<RenderSetting>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
