// korvanth-headless --battle: the line-up it takes, what it refuses, and
// battles run on stand-in data that replay exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "battle_setup.h"
#include "headless_tool.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;
using headless_runner::BattleSetup;
using headless_runner::ParseBattleSetup;

// Slots 0 and 1 form team 0 and slots 2 and 3 form team 1. Only slot 0 is human.
constexpr const char* kTeamBattle =
    "players=4 chars=0,2,3,0 costumes=0,0,0,1 cpu=0,1,1,1 arena=2 team=1 teams=0,0,1,1";

// Every per-slot list, including stock and power, must land in the setup slot by slot.
TEST(BattleSetupTest, TheFullLineUpIsTakenAsWritten) {
  BattleSetup setup;
  std::string error;
  ASSERT_TRUE(
      ParseBattleSetup(std::string(kTeamBattle) + " stock=0,1,2,1 power=4,0,2,3", &setup, &error))
      << error;
  EXPECT_EQ(setup.players, 4);
  EXPECT_EQ(setup.arena, 2);
  EXPECT_EQ(setup.teamMode, 1);
  const int32_t characters[] = {0, 2, 3, 0};
  const int32_t costumes[] = {0, 0, 0, 1};
  const int32_t cpu[] = {0, 1, 1, 1};
  const int32_t teams[] = {0, 0, 1, 1};
  const int32_t stock[] = {0, 1, 2, 1};
  const int32_t power[] = {4, 0, 2, 3};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(setup.characters[s], characters[s]);
    EXPECT_EQ(setup.costumes[s], costumes[s]);
    EXPECT_EQ(setup.cpu[s], cpu[s]);
    EXPECT_EQ(setup.teams[s], teams[s]);
    EXPECT_EQ(setup.spellStock[s], stock[s]);
    EXPECT_EQ(setup.power[s], power[s]);
  }
}

TEST(BattleSetupTest, LeftOutKeysTakeTheMenusDefaults) {
  BattleSetup setup;
  std::string error;
  // Keys may come in any order, separated by several spaces.
  ASSERT_TRUE(ParseBattleSetup("arena=0   chars=3,10 players=2", &setup, &error)) << error;
  EXPECT_EQ(setup.players, 2);
  EXPECT_EQ(setup.characters[1], 10);
  // A left-out key takes its default: team mode 0, a human player, costume 0, spell stock 1 and
  // power 2.
  EXPECT_EQ(setup.teamMode, 0);
  EXPECT_EQ(setup.cpu[0], 0);
  EXPECT_EQ(setup.costumes[1], 0);
  EXPECT_EQ(setup.spellStock[1], 1);
  EXPECT_EQ(setup.power[1], 2);
}

TEST(BattleSetupTest, UnknownKeysAndValuesOutOfRangeAreRefusedByName) {
  struct Case {
    const char* options;
    const char* named;
  };
  // Among the refusals: a key given twice, a key without a value, a list longer than players,
  // values beyond the ranges used here, team=1 without teams or with every player on one team, and
  // a missing players, chars or arena.
  const Case cases[] = {
      {"players=2 chars=0,2 arena=0 colour=red", "colour"},
      {"players=2 chars=0,2 arena=0 arena=2", "arena"},
      {"players=5 chars=0,2 arena=0", "players"},
      {"players=1 chars=0 arena=0", "players"},
      {"players=two chars=0,2 arena=0", "players"},
      {"players=2 chars=0,2,3 arena=0", "chars"},
      {"players=2 chars=0,11 arena=0", "chars"},
      {"players=2 chars=0,-1 arena=0", "chars"},
      {"players=2 chars=0, arena=0", "chars"},
      {"players=2 chars=0,2 arena=8", "arena"},
      {"players=2 chars=0,2 arena=0 costumes=0,4", "costumes"},
      {"players=2 chars=0,2 arena=0 cpu=1,2", "cpu"},
      {"players=2 chars=0,2 arena=0 team=2", "team"},
      {"players=2 chars=0,2 arena=0 team=1 teams=1,1", "team"},
      {"players=2 chars=0,2 arena=0 team=1", "team"},
      {"players=2 chars=0,2 arena=0 stock=3,1", "stock"},
      {"players=2 chars=0,2 arena=0 power=2,5", "power"},
      {"chars=0,2 arena=0", "players"},
      {"players=2 arena=0", "chars"},
      {"players=2 chars=0,2", "arena"},
      {"players=2 chars=0,2 arena", "arena"},
  };
  for (const Case& c : cases) {
    BattleSetup setup;
    std::string error;
    EXPECT_FALSE(ParseBattleSetup(c.options, &setup, &error)) << c.options;
    // The refusal must set an error that names the key at fault.
    EXPECT_NE(error.find(c.named), std::string::npos) << c.options << ": " << error;
  }
}

// One trace line holds four whitespace-separated fields: frame, scene, clock and state hash.
struct TraceLine {
  int frame = 0;
  int scene = 0;
  int clock = 0;
  std::string hash;
};

class BattleRunTest : public ::testing::Test {
 protected:
  // Each test gets its own work folder, which is removed afterwards.
  void SetUp() override { work_ = testsupport::FreshWorkDir("battle"); }
  void TearDown() override { fs::remove_all(work_); }

  std::string Path(const std::string& name) const { return (work_ / name).string(); }

  // Runs the tool on the stand-in data; its exit code. stderr goes to
  // NAME.err beside the trace.
  int Run(const std::string& name, const std::string& arguments,
          const std::string& script = "") const {
    std::string all = "--dir '" + testsupport::StandinGameDir() + "' " + arguments + " --trace '" +
                      Path(name + ".txt") + "'";
    // An input script file is written, and passed with --input, only when one is given.
    if (!script.empty()) {
      std::ofstream(Path(name + ".in")) << script;
      all += " --input '" + Path(name + ".in") + "'";
    }
    return RunHeadless(all, Path(name + ".err"));
  }

  std::string Text(const std::string& file) const {
    std::ifstream in(Path(file));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A line with missing fields keeps those fields at the TraceLine defaults.
  std::vector<TraceLine> Trace(const std::string& name) const {
    std::vector<TraceLine> lines;
    std::istringstream in(Text(name + ".txt"));
    for (std::string text; std::getline(in, text);) {
      std::istringstream fields(text);
      TraceLine line;
      fields >> line.frame >> line.scene >> line.clock >> line.hash;
      lines.push_back(line);
    }
    return lines;
  }

  fs::path work_;
};

TEST_F(BattleRunTest, TheBattleStartsOnTheFirstFrameWithItsArenaAndMusic) {
  ASSERT_EQ(Run("run", std::string("--frames 300 --battle \"") + kTeamBattle + "\""), 0);
  const std::vector<TraceLine> trace = Trace("run");
  ASSERT_EQ(trace.size(), 300u);
  for (size_t i = 0; i < trace.size(); ++i) {
    // Every frame from the first is in scene 4, and the round clock matches the frame number,
    // counting from 1.
    EXPECT_EQ(trace[i].scene, 4) << "frame " << i + 1;
    EXPECT_EQ(trace[i].clock, static_cast<int>(i) + 1) << "frame " << i + 1;
  }
  std::istringstream log(Text("run.err"));
  for (std::string line; std::getline(log, line);) {
    // stderr must not mention any path under Resource\\.
    EXPECT_EQ(line.find("Resource\\"), std::string::npos) << line;
  }
}

TEST_F(BattleRunTest, ALineUpTheMenusCouldNotMakeIsRefusedWithTwo) {
  const char* lineUps[] = {"players=4 chars=0,2,3 arena=2", "players=2 chars=0,2 arena=0 speed=3"};
  for (const char* lineUp : lineUps) {
    // A line-up missing the fourth character, or one with an unknown key, ends the run with exit
    // code 2, and stderr mentions --battle.
    EXPECT_EQ(Run("bad", std::string("--frames 10 --battle \"") + lineUp + "\""), 2) << lineUp;
    EXPECT_NE(Text("bad.err").find("--battle"), std::string::npos) << lineUp;
  }
}

TEST_F(BattleRunTest, TheSameBattleReplaysExactlyAndOtherInputChangesIt) {
  const std::string arguments =
      std::string("--date \"2003-04-05 06:07:08\" --battle \"") + kTeamBattle + "\" --frames ";
  const std::string script = "400-900 A\n1000-1200 Right+Down\n";
  // Two runs with the same date, line-up and script run at the same time, and their 20000-frame
  // traces must match byte for byte.
  auto first =
      std::async(std::launch::async, [&] { return Run("a", arguments + "20000", script); });
  auto second =
      std::async(std::launch::async, [&] { return Run("b", arguments + "20000", script); });
  ASSERT_EQ(first.get(), 0);
  ASSERT_EQ(second.get(), 0);
  const std::string a = Text("a.txt");
  EXPECT_EQ(Trace("a").size(), 20000u);
  EXPECT_EQ(a, Text("b.txt"));

  // This run starts holding A one frame later, at 401 instead of 400.
  ASSERT_EQ(Run("c", arguments + "2000", "401-900 A\n1000-1200 Right+Down\n"), 0);
  const std::vector<TraceLine> before = Trace("a");
  const std::vector<TraceLine> changed = Trace("c");
  ASSERT_EQ(changed.size(), 2000u);
  // trace[i] is frame i + 1, so index 398 is frame 399, which still matches; index 399 is frame
  // 400, the first frame where the input differs.
  EXPECT_EQ(before[398].hash, changed[398].hash);
  EXPECT_NE(before[399].hash, changed[399].hash) << "the input left out on frame 400";
}

}  // namespace
