// The soak's watcher holds shots to the game's own rule for the play area:
// a legitimate state of a battle must never fail it, a broken one must.
#include <gtest/gtest.h>

#include "battle/attack_spawner.h"
#include "battle/battle_fixture.h"
#include "battle/shot_placement.h"
#include "battle_scene/battle_invariants.h"

namespace {

constexpr int32_t kShot = 5;

class BattleWatchTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartFight(2);
    Player(1).x = 630.0f;
    Player(1).y = 240.0f;
  }

  // A stream of slot 0 just inside the right edge, flying out: its next
  // move takes it past x 704, where a wide hit radius still reaches player 1.
  BattleObject& StreamLeavingOnTheRight() {
    BattleObject& shot = PlaceShot(kShot, {.character = 9,
                                           .attack = 9,
                                           .x = 700.0f,
                                           .y = 240.0f,
                                           .info = {1, 0, 120, HIT_TYPE_STREAM, 0}});
    shot.vx = 8.0f;
    return shot;
  }
};

TEST_F(BattleWatchTest, AShotThatHitsBeyondThePlayAreaMayStandThereUntilItsNextUpdate) {
  const BattleObject& shot = StreamLeavingOnTheRight();
  BattleWatch watch;
  const int32_t age = shot.timer;
  Frame();
  ASSERT_EQ(shot.state, 1);
  ASSERT_GT(shot.x, 704.0f);
  ASSERT_EQ(shot.timer, age) << "the hit ends the update before the age step";
  EXPECT_TRUE(watch.CheckFrame().empty());
  // The victim is immune now: the next update runs through and ends it.
  Frame();
  EXPECT_EQ(shot.state, 0);
  EXPECT_TRUE(watch.CheckFrame().empty());
}

TEST_F(BattleWatchTest, ALiveShotOutsideAfterAWholeUpdateBreaksTheRule) {
  BattleObject& shot = PlaceShot(kShot, {.character = 9, .attack = 9, .x = 320.0f, .y = 100.0f});
  BattleWatch watch;
  Frame();
  ASSERT_EQ(shot.state, 1);
  shot.x = 720.0f;
  const std::vector<std::string> broken = watch.CheckFrame();
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("live outside the play area at 720"), std::string::npos) << broken[0];
}

}  // namespace
