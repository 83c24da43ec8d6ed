// Four CPU fighters on the real program, with nobody at the keys: run as
// korvanth-headless runs it (headless backend, stand-in data, the arena
// select's hand-off into the battle), every fighter walks about, attacks and
// fires shots of its own, whatever the seed. The tool itself, run on the same line-up, shows a
// battle that differs from four idle humans'; the screenshots are kept in the
// build tree (screenshots/) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "headless_tool.h"
#include "in_process_battle.h"
#include "shell/main_loop.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIntroFrames = 300;
constexpr int kFightFrames = 900;

class CpuBattleRun : public InProcessBattle, public testing::WithParamInterface<int> {
 protected:
  CpuBattleRun() { date.second = GetParam(); }

  // The arena select's hand-off with four CPU slots on arena 2.
  static void EnterTheBattle() {
    InProcessBattle::EnterTheBattle(
        {.arena = 2, .characters = {2, 3, 2, 3}, .costumes = {0, 0, 1, 1}, .cpu = true});
  }
};

bool IsAttacking(int32_t state) {
  const int32_t live = state >= STATE_GHOST_IDLE ? state - GHOST_STATE_OFFSET : state;
  return live >= STATE_ATTACK_STANDING && live <= STATE_ATTACK_FOLLOW_THROUGH;
}

TEST_P(CpuBattleRun, EveryCpuFighterWalksAttacksAndFiresWithNobodyAtTheKeys) {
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
    // Well under the least that any of the sixty seeds gives, so the run
    // holds whatever second it starts in.
    EXPECT_GT(walked[s], 100.0f);
    EXPECT_GT(walkFrames[s], 10);
    EXPECT_GT(attackFrames[s], 5);
    EXPECT_GT(g_ShotsFired[s], 0);
  }
}

// The seed is the local time's seconds: a few of them, among them those
// that give the least walking, attacking and firing.
INSTANTIATE_TEST_SUITE_P(Seconds, CpuBattleRun, testing::Values(0, 12, 38, 41, 49));

// The tool runs in a game folder of the test's own: the game writes its log
// beside its Resource folder.
class CpuBattleTool : public ScriptedRun {
 protected:
  int RunTool(const std::string& cpu, int frame, const fs::path& png) const {
    return RunHeadless("--dir '" + (work_ / "game").string() + "' --frames " +
                       std::to_string(frame) +
                       " --battle \"players=4 chars=2,3,2,3 costumes=0,0,1,1 arena=2 cpu=" + cpu +
                       "\"" + ScreenshotAt(frame, png));
  }
};

TEST_F(CpuBattleTool, FourCpuFightersChangeThePictureFromFourIdleOnes) {
  const fs::path shots = testsupport::ScreenshotsDir();
  constexpr int kFrame = 700;
  const fs::path cpu = shots / "cpu_battle_700.png";
  const fs::path idle = shots / "idle_battle_700.png";
  ASSERT_EQ(RunTool("1,1,1,1", kFrame, cpu), 0);
  ASSERT_EQ(RunTool("0,0,0,0", kFrame, idle), 0);
  const testsupport::Screenshot cpuShot = testsupport::LoadScreenshot(cpu);
  const testsupport::Screenshot idleShot = testsupport::LoadScreenshot(idle);
  ASSERT_NE(cpuShot.image, nullptr);
  ASSERT_NE(idleShot.image, nullptr);
  const kit::PictureBuffer& a = cpuShot.image->pixels;
  const kit::PictureBuffer& b = idleShot.image->pixels;
  ASSERT_EQ(a.size(), 640u * 480u);
  ASSERT_EQ(b.size(), a.size());
  // Rows 64-415 hold the arena, clear of the head-up display's bands.
  int differing = 0;
  for (size_t i = 64 * 640; i < 416 * 640; ++i) differing += a[i] != b[i] ? 1 : 0;
  EXPECT_GT(differing, 2000);
}

}  // namespace
