// The arena hazards: which arena spawns what, the falling object's cycle,
// the overhead object's shrinking drop interval, and the walkers' crossing,
// knock-back and exit.
#include "battle/arena_hazards.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/attack_spawner.h"
#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/shot_hits.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"
#include "support/step_while.h"

namespace {

// Fixture over BattleTest that seeds the random generator with 3 before each test, so the walkers'
// random side, row and speed repeat from run to run. Its helpers count live hazards and arena
// shots.
class ArenaHazardsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SeedRandom(3);
  }

  // Record 0 is returned because the falling and overhead objects land there. For arenas 5 to 7
  // the returned record is simply left unused.
  BattleObject& Spawned(int32_t arena) {
    g_ArenaId = arena;
    SpawnArenaHazard();
    return g_ArenaHazards[0];
  }

  // Runs the hazard's updates one by one.
  void Update(BattleObject& hazard, int n = 1) {
    // The record index passed on is the pointer's distance from g_ArenaHazards, so the hazard must
    // be an element of that array.
    for (int i = 0; i < n; ++i)
      UpdateArenaHazard(hazard, static_cast<int32_t>(&hazard - g_ArenaHazards));
  }

  // Counts shots in state 1 owned by the arena-hazard id with the given attack number. The tests
  // below read attack 2 as the falling object's fire, 3 as the overhead volley and 4 as the
  // walkers' shots.
  int32_t LiveShots(int32_t attack) {
    int32_t n = 0;
    for (const BattleObject& shot : g_Shots) {
      n += shot.state == 1 && shot.characterId == OWNER_ID_ARENA_HAZARD &&
           shot.attackNumber == attack;
    }
    return n;
  }

  // Any nonzero state counts, so knocked-back (2) and leaving (3) walkers are live as well.
  int32_t LiveHazards() {
    int32_t n = 0;
    for (const BattleObject& hazard : g_ArenaHazards) n += hazard.state != 0;
    return n;
  }
};

TEST_F(ArenaHazardsTest, EachHazardArenaSpawnsItsOwnObjectAndOthersNothing) {
  struct Case {
    int32_t arena;
    int16_t kind;
    float x, y;
    int32_t wait;
    int32_t flash;
    int32_t slowMotion;
  };
  // Arenas 0 and 1 share the falling object at (320, 72), with a 480-frame wait, an 8-frame flash
  // and 15 slow-motion frames. Arenas 2 and 3 place the overhead object above the screen at y -32,
  // waiting 1000 and 1300 frames with no flash or slow motion.
  const Case cases[] = {
      {0, HAZARD_FALLING_OBJECT, 320.0f, 72.0f, 480, 8, 15},
      {1, HAZARD_FALLING_OBJECT, 320.0f, 72.0f, 480, 8, 15},
      {2, HAZARD_OVERHEAD_OBJECT, 320.0f, -32.0f, 1000, 0, 0},
      {3, HAZARD_OVERHEAD_OBJECT, 320.0f, -32.0f, 1300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arena);
    ResetBattle();
    g_ArenaHazards[0].state = 3;  // whatever record 0 holds is replaced
    g_ArenaHazards[0].timer = 77;
    const BattleObject& hazard = Spawned(c.arena);
    EXPECT_EQ(hazard.characterId, c.kind);
    EXPECT_EQ(hazard.x, c.x);
    EXPECT_EQ(hazard.y, c.y);
    EXPECT_EQ(hazard.state, 1);
    EXPECT_EQ(hazard.timer, 0);
    EXPECT_EQ(hazard.timer2, c.wait);
    // Heading 192 is the same downward heading the shot uses further down to fly onto a walker.
    EXPECT_EQ(hazard.heading, 192);
    EXPECT_EQ(hazard.hitCooldown, 0);
    EXPECT_EQ(g_FlashTimer, c.flash);
    EXPECT_EQ(g_FlashLength, c.flash);
    EXPECT_EQ(g_SlowMotionFrames, c.slowMotion);
    EXPECT_EQ(LiveHazards(), 1);
  }
  // Arenas 5 to 7 spawn nothing at all. Arena 4's walkers come from the driver's schedule and are
  // tested separately.
  for (int32_t arena : {5, 6, 7}) {
    ResetBattle();
    Spawned(arena);
    EXPECT_EQ(LiveHazards(), 0) << arena;
  }
}

TEST_F(ArenaHazardsTest, WithTheBrawlOptionMildNoArenaHasAHazard) {
  for (int32_t arena = 0; arena < 8; ++arena) {
    ResetBattle();
    g_GameConfig.brawlLevel = 1;
    Spawned(arena);
    EXPECT_EQ(LiveHazards(), 0) << arena;
    EXPECT_EQ(g_SlowMotionFrames, 0) << arena;
  }
}

TEST_F(ArenaHazardsTest, WalkersEnterFromEitherSideIntoTheFirstFreeRecordsUntilTheyRunOut) {
  g_ArenaId = 4;
  g_ArenaHazards[0].state = 1;  // taken
  bool sides[2] = {};
  // Records 1 to ARENA_HAZARD_CAPACITY - 1 are expected in order, because record 0 is taken and
  // each spawn goes to the first free record.
  for (int32_t n = 1; n < ARENA_HAZARD_CAPACITY; ++n) {
    SCOPED_TRACE(n);
    SpawnArenaHazard();
    const BattleObject& w = g_ArenaHazards[n];
    ASSERT_EQ(w.state, 1);
    EXPECT_EQ(w.characterId, HAZARD_WALKER);
    // A walker starts just off the left edge at -32 with heading 0, or off the right edge at 672
    // with heading 128. Its vx is its speed, signed by the side it came from.
    const bool fromLeft = w.x == -32.0f;
    EXPECT_TRUE(fromLeft || w.x == 672.0f);
    sides[fromLeft ? 0 : 1] = true;
    EXPECT_EQ(w.heading, fromLeft ? 0 : 128);
    EXPECT_GE(w.y, 200.0f);
    EXPECT_LE(w.y, 280.0f);
    EXPECT_GE(w.speed, 2.0f);
    EXPECT_LE(w.speed, 2.5f);
    EXPECT_FLOAT_EQ(w.vx, fromLeft ? w.speed : -w.speed);
    EXPECT_NEAR(w.vy, 0.0f, 1e-5f);
    EXPECT_EQ(w.hp, 0);
    EXPECT_EQ(w.timer2, 480);
  }
  // With seed 3, both sides come up within the fifteen spawns.
  EXPECT_TRUE(sides[0] && sides[1]);
  // The seventeenth finds no free record and changes nothing.
  const BattleObject before = g_ArenaHazards[15];
  SpawnArenaHazard();
  EXPECT_EQ(LiveHazards(), ARENA_HAZARD_CAPACITY);
  EXPECT_EQ(g_ArenaHazards[15].x, before.x);
  EXPECT_EQ(g_ArenaHazards[15].timer, before.timer);
}

TEST_F(ArenaHazardsTest, TheFallingObjectWaitsDropsAndWaitsLessEachTime) {
  BattleObject& hazard = Spawned(0);
  // The first wait: state 1 until the timer passes 480.
  Update(hazard, 481);
  EXPECT_EQ(hazard.state, 1);
  // The 482nd update passes the 480-frame wait and starts a drop in state 2, with the timer begun
  // again at 1.
  Update(hazard);
  EXPECT_EQ(hazard.state, 2);
  EXPECT_EQ(hazard.timer, 1);
  Update(hazard, 24);
  EXPECT_EQ(hazard.timer2, 450);  // the drop at timer 24 shortened the next wait
  // 72 more updates finish the drop and return the object to waiting, still a falling object.
  Update(hazard, 72);
  EXPECT_EQ(hazard.state, 1);
  EXPECT_EQ(hazard.characterId, HAZARD_FALLING_OBJECT);

  // Each cycle shortens the wait by 30 down to 240, where it stays.
  std::vector<int32_t> waits;
  // Each pass steps through one wait and one drop. StepWhile gives up after 10000 updates, so a
  // stuck state fails the test instead of hanging it.
  for (int cycle = 0; cycle < 9; ++cycle) {
    for (const int32_t state : {1, 2})
      ASSERT_TRUE(testsupport::StepWhile([&] { return hazard.state == state; },
                                         [&] { Update(hazard); }, 10000,
                                         "the hazard stays in its state"));
    waits.push_back(hazard.timer2);
  }
  // The first recorded wait is 420, not 450, because the drop before the loop already cut 480 to
  // 450.
  EXPECT_EQ(waits, (std::vector<int32_t>{420, 390, 360, 330, 300, 270, 240, 240, 240}));
}

TEST_F(ArenaHazardsTest, TheFallingObjectFiresFromACopyEveryFiveFramesAndAHitSetsItOff) {
  BattleObject& hazard = Spawned(1);
  // Eleven updates reach timers 0, 5 and 10, each firing once. The hazard slot's shots-fired tally
  // counts the same three.
  Update(hazard, 11);
  EXPECT_EQ(LiveShots(2), 3);  // timers 0, 5 and 10
  EXPECT_EQ(g_ShotsFired[HAZARD_ATTACK_SLOT], 3);
  EXPECT_EQ(hazard.characterId, HAZARD_FALLING_OBJECT);

  hazard.state = 3;  // as a shot's hit leaves it
  hazard.timer = 0;
  // The hit state 3 lasts through 24 updates from a timer of 0, and the 25th turns it into a drop.
  Update(hazard, 24);
  EXPECT_EQ(hazard.state, 3);
  Update(hazard);
  EXPECT_EQ(hazard.state, 2);
}

TEST_F(ArenaHazardsTest, ADialogueHoldsTheFallingObjectButNotItsFire) {
  BattleObject& hazard = Spawned(0);
  // Timer 600 is past the 480 wait, so only the story phase keeps the drop back. Timers 600 and
  // 605 still fire, giving two shots in ten updates.
  hazard.timer = 600;
  g_StoryPhase = 3;
  Update(hazard, 10);
  EXPECT_EQ(hazard.state, 1);
  EXPECT_EQ(hazard.timer, 610);
  EXPECT_EQ(LiveShots(2), 2);
  g_StoryPhase = 0;
  // As soon as the phase is back at 0, the very next update starts the drop.
  Update(hazard);
  EXPECT_EQ(hazard.state, 2);
}

TEST_F(ArenaHazardsTest, TheOverheadObjectDropsLateAndEverSoonerDownToFiveHundredFrames) {
  struct Case {
    int32_t arena;
    std::vector<int32_t> intervals;
  };
  const Case cases[] = {
      {2, {1000, 900, 800, 700, 600, 500, 500, 500}},
      {3, {1300, 1200, 1100, 1000, 900, 800, 700, 600, 500, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arena);
    ResetBattle();
    // Although spawned in state 1, the object is in state 2 after 50 updates at scene clock 1023,
    // while its timer stays at 0.
    BattleObject& hazard = Spawned(c.arena);
    // Before the scene clock reaches 1024 the timer stands still.
    g_SceneClock = 1023;
    Update(hazard, 50);
    EXPECT_EQ(hazard.state, 2);
    EXPECT_EQ(hazard.timer, 0);
    // The scene clock of each drop, counted from 1024.
    std::vector<int32_t> intervals;
    int32_t last = 1024;
    // A drop shows up as a change in the recovery counter. Shots are cleared after each drop,
    // leaving the shot table empty for the next volley.
    for (g_SceneClock = 1024; intervals.size() < c.intervals.size(); ++g_SceneClock) {
      const int16_t drops = hazard.recovery;
      Update(hazard);
      if (hazard.recovery == drops) continue;
      intervals.push_back(g_SceneClock - last);
      last = g_SceneClock;
      for (BattleObject& shot : g_Shots) shot.state = 0;
    }
    // Each interval is 100 shorter than the one before it, starting from the spawn wait of 1000 or
    // 1300, and stops at 500.
    EXPECT_EQ(intervals, c.intervals);
    EXPECT_EQ(hazard.characterId, HAZARD_OVERHEAD_OBJECT);
  }
}

TEST_F(ArenaHazardsTest, TheOverheadObjectFiresItsVolleyFromItsOwnRecord) {
  BattleObject& hazard = Spawned(2);
  g_SceneClock = 2000;
  // With the timer set to its wait and the clock well past 1024, the very next update drops.
  hazard.timer = hazard.timer2;
  Update(hazard);
  // The recovery counter counts drops, and one drop fires a volley of four attack-3 shots.
  EXPECT_EQ(hazard.recovery, 1);
  EXPECT_EQ(LiveShots(3), 4);
  // A dialogue holds its timer.
  g_StoryPhase = 1;
  // With the story phase at 1, the timer stays at 1 through five updates.
  Update(hazard, 5);
  EXPECT_EQ(hazard.timer, 1);
}

TEST_F(ArenaHazardsTest, AWalkerFiresEveryEighthFrameAndIsGoneBeyondTheEdge) {
  g_ArenaId = 4;
  g_ArenaHazards[0].state = 1;
  SpawnArenaHazard();
  BattleObject& walker = g_ArenaHazards[1];
  // A cooldown of 2 has counted down to 0 by the end of the 17 updates.
  walker.hitCooldown = 2;
  // Seventeen updates reach timers 0, 8 and 16, hence three attack-4 shots.
  Update(walker, 17);
  EXPECT_EQ(LiveShots(4), 3);
  // The shot keeps beside the walker that fired it, in whichever record.
  for (const BattleObject& shot : g_Shots) {
    if (shot.state == 1) {
      // Timer2 of 1 is the walker's own record index, which each of its shots keeps.
      EXPECT_EQ(shot.timer2, 1);
    }
  }
  EXPECT_EQ(walker.characterId, HAZARD_WALKER);
  EXPECT_EQ(walker.hitCooldown, 0);

  // Starting at 703 moving +0.5 a frame, or at -63 moving -0.5, one update leaves the walker
  // alive. Two more carry it past the edge, and its state falls to 0.
  for (const float x : {703.0f, -63.0f}) {
    SCOPED_TRACE(x);
    walker.state = 1;
    walker.x = x;
    walker.vx = x > 0 ? 0.5f : -0.5f;
    Update(walker);
    EXPECT_EQ(walker.state, 1);
    Update(walker, 2);
    EXPECT_EQ(walker.state, 0);
  }
}

// Walking and leaving, a walker fires on every eighth frame of its timer;
// knocked back, never.
TEST_F(ArenaHazardsTest, AWalkerFiresOnEveryEighthFrameExceptWhileKnockedBack) {
  struct Case {
    int32_t state;
    std::vector<int32_t> firingTimers;
  };
  const Case cases[] = {
      {1, {0, 8, 16, 24, 32, 40}},
      {2, {}},
      {3, {0, 8, 16, 24, 32, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ResetBattle();
    BattleObject& walker = g_ArenaHazards[0];
    walker.characterId = HAZARD_WALKER;
    walker.state = c.state;
    walker.x = 320.0f;
    walker.y = 240.0f;
    std::vector<int32_t> firingTimers;
    // The walker's timer must rise by one per update from 0 after ResetBattle. Shots are cleared
    // after every update, so only the shots-fired tally marks a firing frame.
    for (int32_t t = 0; t <= 45; ++t) {
      ASSERT_EQ(walker.timer, t);
      const int32_t fired = g_ShotsFired[HAZARD_ATTACK_SLOT];
      Update(walker);
      if (g_ShotsFired[HAZARD_ATTACK_SLOT] != fired) firingTimers.push_back(t);
      for (BattleObject& shot : g_Shots) shot.state = 0;
    }
    EXPECT_EQ(firingTimers, c.firingTimers);
  }
}

// The driver sends a walker on arena 4 at every multiple of the scene clock's
// interval past 800: 300 frames apart at first, then 260, 220, 180, 140 and
// from 4500 on 100. None comes during a story sequence or on another arena.
TEST_F(ArenaHazardsTest, WalkersArriveOnAScheduleThatQuickensWithTheSceneClock) {
  // Hazards and shots are cleared every frame, so a nonzero count means the driver spawned a
  // walker on exactly that clock.
  const auto arrivals = [this](int32_t arena, int32_t storyPhase) {
    ResetBattle();
    StartFight(2);
    g_ArenaId = arena;
    g_StoryPhase = storyPhase;
    std::vector<int32_t> clocks;
    for (g_SceneClock = 0; g_SceneClock <= 5000; ++g_SceneClock) {
      for (BattleObject& hazard : g_ArenaHazards) hazard.state = 0;
      for (BattleObject& shot : g_Shots) shot.state = 0;
      UpdateBattleObjects();
      if (LiveHazards() > 0) clocks.push_back(g_SceneClock);
    }
    return clocks;
  };
  // Each arrival is a multiple of the interval in force at that clock: 2340 to 2860 are multiples
  // of 260, 3600 to 3960 of 180 and 4200 to 4480 of 140. A gap at a switch can therefore be short,
  // as from 3520 to 3600.
  EXPECT_EQ(arrivals(4, 0), (std::vector<int32_t>{900,  1200, 1500, 1800, 2100, 2340, 2600, 2860,
                                                  3080, 3300, 3520, 3600, 3780, 3960, 4200, 4340,
                                                  4480, 4500, 4600, 4700, 4800, 4900, 5000}));
  EXPECT_EQ(arrivals(4, 1), std::vector<int32_t>{}) << "during a story sequence";
  EXPECT_EQ(arrivals(1, 0), std::vector<int32_t>{}) << "on another arena";
}

TEST_F(ArenaHazardsTest, AWalkerHitForSeventeenStopsThenLeavesAtThreeTimesItsSpeed) {
  StartFight(2);
  g_ArenaId = 4;
  g_ArenaHazards[0].state = 1;
  SpawnArenaHazard();
  BattleObject& walker = g_ArenaHazards[1];
  walker.x = 300.0f;
  walker.y = 240.0f;
  walker.heading = 128;
  walker.speed = 2.0f;
  walker.vx = -2.0f;
  walker.vy = 0.0f;
  // A shot of slot 0 with 17 damage, flying down onto the walker.
  constexpr int32_t kShot = 9;
  BattleObject& shot = g_Shots[kShot];
  shot = BattleObject{};
  shot.state = 1;
  shot.characterId = 0;
  shot.attackNumber = 1;
  shot.slot = 0;
  shot.x = 300.0f;
  shot.y = 240.0f;
  shot.speed = 5.0f;
  shot.heading = 192;
  // The first field is the damage, 17, as the comment above it gives.
  g_ShotHitInfo[kShot] = {17, 10, 16, HIT_TYPE_PIERCE, 0};
  ASSERT_TRUE(HitTestShot(shot, kShot));
  ASSERT_EQ(walker.state, 2);
  // The knock sends the walker along the shot's downward heading, with vy 8.
  EXPECT_FLOAT_EQ(walker.vy, 8.0f);

  // It slows by 0.91 a frame and stops once both parts are within 0.5.
  float vy = 8.0f;
  int32_t stoppedAt = -1;
  for (int32_t t = 0; t < 90; ++t) {
    Update(walker);
    // The expected vy is rebuilt alongside the walker's: it is multiplied by 0.91 each update
    // until it is 0.5 or less, then set to 0.
    vy = vy <= 0.5f ? 0.0f : vy * 0.91f;
    ASSERT_FLOAT_EQ(walker.vy, vy) << t;
    if (vy == 0.0f && stoppedAt < 0) stoppedAt = t;
  }
  EXPECT_GT(stoppedAt, 0);
  EXPECT_EQ(walker.state, 2);
  const float stoppedX = walker.x;
  Update(walker);  // the 91st update after the knock: timer 90
  EXPECT_EQ(walker.state, 3);
  // The leaving speed is three times its speed of 2, still heading left. The same update already
  // moves it 6.
  EXPECT_FLOAT_EQ(walker.speed, 6.0f);
  EXPECT_FLOAT_EQ(walker.vx, -6.0f);
  EXPECT_FLOAT_EQ(walker.x, stoppedX - 6.0f);
  // Leaving, it fires again every eighth frame and can no longer be hit.
  for (BattleObject& s : g_Shots) s.state = 0;
  // Fourteen updates into leaving give two attack-4 shots, one per eight frames.
  Update(walker, 14);
  EXPECT_EQ(LiveShots(4), 2);
  ASSERT_TRUE(testsupport::StepWhile([&] { return walker.state != 0; }, [&] { Update(walker); },
                                     10000, "the walker never leaves"));
  // Leaving to the left, the walker is removed only once it is past -64.
  EXPECT_LT(walker.x, -64.0f);
}

}  // namespace
