// The offered characters' attacks on the real program, run the headless
// runner's way (the headless backend, the stand-in data, the arena select's
// hand-off, one loop frame at a time) with the shot pool read between the
// frames: a human fighter attacks and its shots fly off the play area.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/battle_objects.h"
#include "core/input.h"
#include "in_process_battle.h"
#include "platform/headless/headless.h"
#include "shell/main_loop.h"

namespace {

constexpr int kIntroFrames = 310;
constexpr float kPlayLeft = -64.0f;
constexpr float kPlayRight = 704.0f;
constexpr float kPlayTop = -64.0f;
constexpr float kPlayBottom = 544.0f;

bool OutsidePlayArea(float x, float y) {
  return x < kPlayLeft || x > kPlayRight || y < kPlayTop || y > kPlayBottom;
}

// One shot of the watched slot from the frame it is first seen live.
struct Flight {
  float startX = 0, startY = 0;
  float x = 0, y = 0, vx = 0, vy = 0;
  int32_t timer = 0;
};

class AttackRun : public InProcessBattle {
 protected:
  // A human `character` in the first corner against an idle human character
  // 2 on arena 2, whose map leaves both upper corners open from the start
  // rows to the top edge and the top rows open across the whole width.
  static void EnterTheBattle(int16_t character) {
    InProcessBattle::EnterTheBattle({.arena = 2, .characters = {character, 2}});
  }

  // Runs `frames` frames with the keys that `input` holds on each, and
  // follows slot 0's shots: the ones that end are judged by where they last
  // flew.
  void Run(int frames, const std::function<void(int)>& input) {
    for (int f = 0; f < frames; ++f) {
      kit::headless::ReleaseAllKeys();
      kit::headless::SetJoypadBits(1, 0);
      input(f);
      ASSERT_TRUE(RunFrame());
      ASSERT_EQ(g_SceneId, SCENE_BATTLE);
      Follow();
    }
  }

  void Follow() {
    for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
      const BattleObject& shot = g_Shots[i];
      const bool ours = shot.state == 1 && shot.slot == 0;
      auto known = flights_.find(i);
      // A record taken again starts younger than the shot it held.
      if (known != flights_.end() && (!ours || shot.timer < known->second.timer)) {
        Judge(known->second);
        flights_.erase(known);
        known = flights_.end();
      }
      if (!ours) continue;
      Flight& flight = flights_[i];
      if (known == flights_.end()) {
        flight.startX = shot.x;
        flight.startY = shot.y;
      }
      flight.x = shot.x;
      flight.y = shot.y;
      flight.vx = shot.vx;
      flight.vy = shot.vy;
      flight.timer = shot.timer;
      if (shot.timer >= 30) ++agedShots;
    }
  }

  // An ended shot that flew and whose next step, a little faster, would
  // take it out of the play area left it.
  void Judge(const Flight& f) {
    ++endedShots;
    const float dx = f.x - f.startX;
    const float dy = f.y - f.startY;
    if (dx * dx + dy * dy < 48.0f * 48.0f) return;
    if (OutsidePlayArea(f.x + 1.1f * f.vx, f.y + 1.1f * f.vy)) ++shotsLeft;
  }

  int endedShots = 0;
  int shotsLeft = 0;
  int agedShots = 0;

 private:
  std::map<int32_t, Flight> flights_;
};

void Hold(int key) {
  kit::headless::SetKeyDown(key, true);
}

// Straight shots: the fighter turns up, out of its open corner, and fires.
TEST_F(AttackRun, Characters0And2ShootOffTheTopOfTheScreen) {
  for (int16_t character : {0, 2}) {
    SCOPED_TRACE(character);
    EnterTheBattle(character);
    Run(kIntroFrames, [](int) {});
    ASSERT_GT(g_RoundClock, ROUND_INTRO_FRAMES);
    Run(6, [](int) { Hold(KEY_UP); });
    Run(200, [](int f) {
      if (f % 40 < 30) Hold(KEY_Z);
    });
    Run(120, [](int) {});
    EXPECT_GT(shotsLeft, 3);
    EXPECT_EQ(shotsLeft, endedShots) << "every shot that ended left";
    endedShots = shotsLeft = 0;
  }
}

// Character 3's second attack stops, spins and aims again at the nearest
// enemy; the enemy steps aside, so the shots fly on past it and off the
// right of the screen. Both fighters first go up to the open top rows, and
// the shots leave upward before they turn.
TEST_F(AttackRun, Character3sShotsTurnOnTheEnemyAndFlyOffPastIt) {
  EnterTheBattle(3);
  Run(kIntroFrames, [](int) {});
  ASSERT_GT(g_RoundClock, ROUND_INTRO_FRAMES);
  Run(30, [](int) {
    Hold(KEY_UP);
    kit::headless::SetJoypadBits(1, PAD_UP);
  });
  Run(3, [](int) { Hold(KEY_X); });
  Run(40, [](int) {});
  ASSERT_GT(agedShots, 0) << "the shots did not live to aim again";
  Run(60, [](int) { kit::headless::SetJoypadBits(1, PAD_DOWN); });
  Run(120, [](int) {});
  EXPECT_EQ(endedShots, 2);
  EXPECT_EQ(shotsLeft, 2);
  EXPECT_EQ(g_Players[1].hp, START_HP) << "the enemy was hit";
}

}  // namespace
