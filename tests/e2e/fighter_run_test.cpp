// A human fighter on the real program: the headless runner's way of running
// it (the headless backend, the stand-in data, the arena select's hand-off
// into the battle, one loop frame per script frame, input written as a
// runner script), with the fighter's record read between the frames. It
// walks all eight directions from the keyboard and attacks with Z.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/angles.h"
#include "core/battle_objects.h"
#include "in_process_battle.h"
#include "shell/main_loop.h"

namespace {

constexpr int kIntroFrames = 310;
constexpr int kWalkFrames = 30;
constexpr int kRestFrames = 20;  // long enough for the glide to stop

struct Walk {
  const char* keys;
  int32_t heading;
  int frames;
};

// A loop from the first corner that stays inside the clearing of the
// stand-in map of arena 0 (columns 0-12, rows 0-11) and clear of the
// arena's bounds.
constexpr Walk kWalks[] = {
    {"Right", 0, 2 * kWalkFrames},   {"Right+Down", 224, kWalkFrames}, {"Down", 192, kWalkFrames},
    {"Down+Left", 160, kWalkFrames}, {"Left", 128, kWalkFrames},       {"Left+Up", 96, kWalkFrames},
    {"Up", 64, kWalkFrames},         {"Up+Right", 32, kWalkFrames},
};

class FighterRun : public InProcessBattle {
 protected:
  // A human character 0 against an idle character 2 on arena 0.
  static void EnterTheBattle() {
    InProcessBattle::EnterTheBattle({.arena = 0, .characters = {0, 2}});
  }

  // Runs script frames first..last, calling watch() after each.
  template <typename Watch>
  void Run(int first, int last, Watch watch) {
    for (int frame = first; frame <= last; ++frame) {
      HoldScriptKeys(frame);
      ASSERT_TRUE(RunFrame());
      watch(frame);
    }
  }
};

TEST_F(FighterRun, AHumanFighterWalksAllEightDirectionsAndAttacks) {
  std::ostringstream text;
  int frame = kIntroFrames + 1;
  for (const Walk& walk : kWalks) {
    text << frame << "-" << frame + walk.frames - 1 << " " << walk.keys << "\n";
    frame += walk.frames + kRestFrames;
  }
  const int tap = frame;
  const int holdFrom = tap + 80;
  const int holdTo = holdFrom + 100;
  text << tap << " Z\n" << holdFrom << "-" << holdTo << " Z\n";
  ParseScript(text.str());
  EnterTheBattle();
  const BattleObject& fighter = g_Players[0];

  Run(1, kIntroFrames, [](int) {});
  ASSERT_EQ(g_SceneId, SCENE_BATTLE);
  ASSERT_GT(g_RoundClock, ROUND_INTRO_FRAMES);

  frame = kIntroFrames + 1;
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.keys);
    const float x = fighter.x;
    const float y = fighter.y;
    Run(frame, frame + walk.frames - 1, [&](int) { EXPECT_EQ(fighter.state, STATE_WALK); });
    const float dx = fighter.x - x;
    const float dy = fighter.y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float along = dx * g_CosTable[walk.heading] / 256 + dy * g_SinTable[walk.heading] / 256;
    EXPECT_EQ(fighter.heading, walk.heading);
    EXPECT_GT(distance, 2.4f * static_cast<float>(walk.frames));
    EXPECT_GT(along, 0.999f * distance) << dx << ", " << dy;
    Run(frame + walk.frames, frame + walk.frames + kRestFrames - 1, [](int) {});
    EXPECT_EQ(fighter.state, STATE_IDLE);
    frame += walk.frames + kRestFrames;
  }

  // A tap of Z: one release of attack 1, a follow-through and the recovery.
  int releases = 0;
  bool followedThrough = false;
  int16_t lastCount = 0;
  const auto count = [&](int) {
    if (g_AttackReleaseCount[0] > lastCount) releases += g_AttackReleaseCount[0] - lastCount;
    lastCount = g_AttackReleaseCount[0];
    followedThrough |= fighter.state == STATE_ATTACK_FOLLOW_THROUGH;
  };
  Run(tap, holdFrom - 1, count);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(followedThrough);
  EXPECT_EQ(fighter.state, STATE_IDLE);
  EXPECT_EQ(g_Shots[0].slot, 0);
  EXPECT_EQ(g_Shots[0].attackNumber, 1);

  // Held, attack 1 repeats up to its use limit of 7.
  releases = 0;
  Run(holdFrom, holdTo, count);
  EXPECT_EQ(releases, 7);
}

}  // namespace
