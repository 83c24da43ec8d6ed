// Four CPU fighters on the real program, with nobody at the keys: run as
// korvanth-headless runs it (headless backend, stand-in data, the arena
// select's hand-off into the battle), every fighter walks about, attacks and
// fires shots of its own. The tool itself, run on the same line-up, shows a
// battle that differs from four idle humans'; the screenshots are kept in the
// build tree (screenshots/) for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "battle/battle_driver.h"
#include "battle/battle_objects.h"
#include "frontend/attract_demo.h"
#include "frontend/selection_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/image/decode.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "story/story_state.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIntroFrames = 300;
constexpr int kFightFrames = 900;
constexpr int16_t kCharacters[PLAYER_SLOTS] = {2, 3, 2, 3};
constexpr int32_t kCostumes[PLAYER_SLOTS] = {0, 0, 1, 1};

class CpuBattleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvanth-cpu-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::create_directory_symlink(fs::path(testing_support::StandinDataDir()) / "Resource",
                                 dir_ / "Resource");
    ResetMainLoopState();
    ResetInputState();
    ResetSettingsState();
    ResetBattleObjects();
    kit::headless::Options options;
    options.onPump = [] { return true; };
    kit::headless::UseHeadlessBackend(options);
    previousDir_ = kit::StartDirectory();
    kit::SetStartDirectory(dir_.string());
    ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
    started_ = true;
  }
  void TearDown() override {
    if (started_) ShutdownGame();
    kit::SetStartDirectory(previousDir_);
    fs::remove_all(dir_);
  }

  // The arena select's hand-off with four CPU slots on arena 2.
  static void EnterTheBattle() {
    g_PlayerCount = 4;
    g_TeamMode = 0;
    g_ArenaId = 2;
    g_StoryMode = 0;
    g_AttractTimer = 0;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      g_Players[s].characterId = kCharacters[s];
      g_CostumeSlot[s] = kCostumes[s];
      g_CpuControlled[s] = 1;
      g_HandicapSpellStock[s] = 1;
      g_HandicapPower[s] = 2;
      g_ShotsFired[s] = 0;
    }
    EnterBattle();
    g_SceneId = SCENE_BATTLE;
    g_SceneClock = 0;
  }

 private:
  fs::path dir_;
  std::string previousDir_;
  bool started_ = false;
};

bool IsAttacking(int32_t state) {
  const int32_t live = state >= STATE_GHOST_IDLE ? state - GHOST_STATE_OFFSET : state;
  return live >= STATE_ATTACK_STANDING && live <= STATE_ATTACK_FOLLOW_THROUGH;
}

TEST_F(CpuBattleRun, EveryCpuFighterWalksAttacksAndFiresWithNobodyAtTheKeys) {
  EnterTheBattle();
  for (int f = 0; f < kIntroFrames; ++f) ASSERT_TRUE(RunFrame());
  ASSERT_EQ(g_SceneId, SCENE_BATTLE);

  float walked[PLAYER_SLOTS] = {};
  int walkFrames[PLAYER_SLOTS] = {};
  int attackFrames[PLAYER_SLOTS] = {};
  float lastX[PLAYER_SLOTS];
  float lastY[PLAYER_SLOTS];
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    lastX[s] = g_Players[s].x;
    lastY[s] = g_Players[s].y;
  }
  for (int f = 0; f < kFightFrames; ++f) {
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(g_SceneId, SCENE_BATTLE);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      const BattleObject& p = g_Players[s];
      // A new round puts the fighters back in their corners.
      if (g_RoundClock > 1) walked[s] += std::hypot(p.x - lastX[s], p.y - lastY[s]);
      lastX[s] = p.x;
      lastY[s] = p.y;
      if (p.state == STATE_WALK || p.state == STATE_GHOST_WALK) ++walkFrames[s];
      if (IsAttacking(p.state)) ++attackFrames[s];
    }
  }
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    SCOPED_TRACE(testing::Message() << "slot " << s);
    EXPECT_GT(walked[s], 300.0f);
    EXPECT_GT(walkFrames[s], 100);
    EXPECT_GT(attackFrames[s], 20);
    EXPECT_GT(g_ShotsFired[s], 3);
  }
}

// Decoded pixels of a PNG the tool wrote; empty when it cannot be read.
std::vector<uint32_t> Pixels(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  const auto image =
      kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error);
  if (image == nullptr) return {};
  return image->pixels;
}

int RunTool(const std::string& cpu, int frame, const fs::path& png) {
  const std::string command =
      std::string(KORVANTH_BINARY_DIR) + "/korvanth-headless --dir '" +
      testing_support::StandinDataDir() + "' --frames " + std::to_string(frame) +
      " --battle \"players=4 chars=2,3,2,3 costumes=0,0,1,1 arena=2 cpu=" + cpu +
      "\" --screenshot " + std::to_string(frame) + ":'" + png.string() + "' 2>/dev/null";
  return std::system(command.c_str());
}

TEST(CpuBattleTool, FourCpuFightersChangeThePictureFromFourIdleOnes) {
  const fs::path shots = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  constexpr int kFrame = 700;
  const fs::path cpu = shots / "cpu_battle_700.png";
  const fs::path idle = shots / "idle_battle_700.png";
  ASSERT_EQ(RunTool("1,1,1,1", kFrame, cpu), 0);
  ASSERT_EQ(RunTool("0,0,0,0", kFrame, idle), 0);
  const std::vector<uint32_t> a = Pixels(cpu);
  const std::vector<uint32_t> b = Pixels(idle);
  ASSERT_EQ(a.size(), 640u * 480u);
  ASSERT_EQ(b.size(), a.size());
  // Rows 64-415 hold the arena, clear of the head-up display's bands.
  int differing = 0;
  for (size_t i = 64 * 640; i < 416 * 640; ++i) differing += a[i] != b[i] ? 1 : 0;
  EXPECT_GT(differing, 2000);
}

}  // namespace
