// The CPU opponent: when it thinks, whom it picks, how long each mode lasts
// by difficulty, the presses it makes, the threats it flees and the turns at
// the arena's edges and against blocks.
#include "battle/cpu_opponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "battle/battle_fixture.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

class CpuOpponentTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ResetInputState();
    SeedRandom(7);
    StartFight(4);
    // Everyone far apart unless a test brings them together; nobody has
    // just stood still.
    Place(0, 320, 240);
    Place(1, 40, 40);
    Place(2, 600, 40);
    Place(3, 600, 440);
  }

  static void Place(int32_t slot, float x, float y) {
    BattleObject& p = Player(slot);
    p.x = x;
    p.y = y;
    p.trailX[0] = x - 1.0f;
    p.trailY[0] = y;
  }

  // Slot 0 in a mode whose timer stands at t before the frame's count-down.
  static void SetMode(int32_t mode, int32_t t, int32_t target = 1) {
    g_CpuMode[0] = mode;
    g_CpuModeTimer[0] = t;
    g_CpuTarget[0] = target;
  }

  static void Think() { ThinkCpuPlayer(Player(0), 0); }

  static bool AnyPress() {
    int32_t total = g_CpuPressUp[0] + g_CpuPressDown[0] + g_CpuPressLeft[0] + g_CpuPressRight[0];
    for (int b = 0; b < GAME_BUTTONS; ++b) total += g_CpuPressButton[b][0];
    return total != 0;
  }

  static void ClearPresses() {
    g_CpuPressUp[0] = g_CpuPressDown[0] = g_CpuPressLeft[0] = g_CpuPressRight[0] = 0;
    for (int b = 0; b < GAME_BUTTONS; ++b) g_CpuPressButton[b][0] = 0;
  }

  // One think from a mode and timer with nothing pressed and every button
  // held long, so a press shows as a fresh one.
  static void ThinkFrom(int32_t mode, int32_t t) {
    ClearPresses();
    for (int b = 0; b < GAME_BUTTONS; ++b) g_HeldButton[b][0] = 50;
    SetMode(mode, t);
    Think();
  }

  static int32_t Pressed(int32_t button) { return g_CpuPressButton[button - 1][0]; }
};

// The CPU draws its chances from the seeded generator, so counts over many
// thinks are the same on every run; they must lie within a fifth of what
// the chance gives.
::testing::AssertionResult AboutRate(int count, int trials, double chance) {
  const double expected = trials * chance;
  if (std::abs(count - expected) <= 0.2 * expected + 2.0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << count << " in " << trials << ", expected about " << expected;
}

TEST_F(CpuOpponentTest, ItThinksOnlyInARunningBattleOutsideFreezesAndItsOwnSpells) {
  struct Case {
    const char* name;
    int32_t scene;
    uint8_t noMove;
    int32_t state;
    int32_t freeze;
    int32_t roundClock;
    bool thinks;
  };
  const Case cases[] = {
      {"fighting", SCENE_BATTLE, 0, STATE_IDLE, 0, 400, true},
      {"tenth frame of the round", SCENE_BATTLE, 0, STATE_IDLE, 0, 10, true},
      {"ghost", SCENE_BATTLE, 0, STATE_GHOST_WALK, 0, 400, true},
      {"in a menu", SCENE_TITLE, 0, STATE_IDLE, 0, 400, false},
      {"may not move", SCENE_BATTLE, 1, STATE_IDLE, 0, 400, false},
      {"own spell card", SCENE_BATTLE, 0, STATE_SPELL_CARD, 0, 400, false},
      {"knock-out burst", SCENE_BATTLE, 0, STATE_KO_BURST, 0, 400, false},
      {"freeze", SCENE_BATTLE, 0, STATE_IDLE, 5, 400, false},
      {"ninth frame of the round", SCENE_BATTLE, 0, STATE_IDLE, 0, 9, false},
      {"gap between rounds", SCENE_BATTLE, 0, STATE_IDLE, 0, -50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_CpuMode[0] = CPU_MODE_APPROACH;
    g_CpuModeTimer[0] = 0;
    g_SceneId = c.scene;
    Player(0).noMoveFlag = c.noMove;
    Player(0).state = c.state;
    g_FreezeTimer = c.freeze;
    g_RoundClock = c.roundClock;
    Think();
    EXPECT_EQ(g_CpuModeTimer[0] != 0, c.thinks);
  }
}

TEST_F(CpuOpponentTest, TheNearestOpponentInReachIsAttackedElseTheNearestIsApproached) {
  struct Case {
    const char* name;
    int32_t teamMode;
    int32_t teams[4];
    bool slot2Out;
    int32_t mode;
    int32_t target;
  };
  // Slot 1 at 150 px, slot 2 at 100 px (within reach), slot 3 at 400 px.
  const Case cases[] = {
      {"free-for-all", 0, {0, 0, 0, 0}, false, CPU_MODE_ATTACK, 2},
      {"the nearest is a team-mate", 1, {0, 1, 0, 1}, false, CPU_MODE_ATTACK, 1},
      {"the nearest is knocked out", 0, {0, 0, 0, 0}, true, CPU_MODE_ATTACK, 1},
      {"only a far opponent", 1, {0, 0, 0, 1}, false, CPU_MODE_APPROACH, 3},
      {"nobody left: slot 0, itself", 1, {0, 0, 1, 0}, true, CPU_MODE_APPROACH, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(1, 470, 240);
    Place(2, 320, 340);
    Place(3, 320, 640);
    g_TeamMode = c.teamMode;
    std::copy(std::begin(c.teams), std::end(c.teams), g_Team);
    Player(2).state = c.slot2Out ? STATE_GHOST_IDLE : STATE_IDLE;
    SetMode(CPU_MODE_APPROACH, 0, -1);
    Think();
    EXPECT_EQ(g_CpuMode[0], c.mode);
    EXPECT_EQ(g_CpuTarget[0], c.target);
  }
}

// The entry times of each mode and the end of the attack dwell, drawn many
// times: each range is kept and both its ends are reached.
TEST_F(CpuOpponentTest, ModeTimesFollowTheDifficulty) {
  struct Case {
    int32_t difficulty;
    int32_t attackMax, approachMax, afterAttackMax, dwellEnd;
  };
  const Case cases[] = {
      {0, 62, 75, 68, 1},
      {1, 60, 65, 60, 10},
      {2, 58, 55, 52, 19},
      {3, 56, 45, 44, 28},
      // A damaged settings file plays at the nearest difficulty there is.
      {INT32_MAX, 56, 45, 44, 28},
      {-7, 62, 75, 68, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    g_GameConfig.difficulty = c.difficulty;
    int32_t seen[3][2] = {{999, -1}, {999, -1}, {999, -1}};
    const auto note = [&seen](int kind, int32_t t) {
      seen[kind][0] = std::min(seen[kind][0], t);
      seen[kind][1] = std::max(seen[kind][1], t);
    };
    for (int i = 0; i < 400; ++i) {
      Place(1, 420, 240);  // in reach
      SetMode(CPU_MODE_APPROACH, 0);
      Think();
      ASSERT_EQ(g_CpuMode[0], CPU_MODE_ATTACK);
      note(0, g_CpuModeTimer[0] + 1);

      Place(1, 40, 40);  // out of reach
      SetMode(CPU_MODE_APPROACH, 0);
      Think();
      ASSERT_EQ(g_CpuMode[0], CPU_MODE_APPROACH);
      note(1, g_CpuModeTimer[0] + 1);

      // The attack goes on while its timer stays above the dwell's end.
      SetMode(CPU_MODE_ATTACK, c.dwellEnd + 2);
      Think();
      ASSERT_EQ(g_CpuMode[0], CPU_MODE_ATTACK);
      Think();
      ASSERT_EQ(g_CpuMode[0], CPU_MODE_APPROACH);
      note(2, g_CpuModeTimer[0]);
    }
    const int32_t expected[3][2] = {{50, c.attackMax}, {40, c.approachMax}, {40, c.afterAttackMax}};
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(seen[kind][0], expected[kind][0]) << "kind " << kind;
      EXPECT_EQ(seen[kind][1], expected[kind][1]) << "kind " << kind;
    }
  }
}

TEST_F(CpuOpponentTest, EachHeadingIsPressedAsItsPadDirectionsFromTheApproachDecisionOn) {
  struct Case {
    int32_t heading;
    bool up, down, left, right;
  };
  const Case cases[] = {
      {0, false, false, false, true},   {32, true, false, false, true},
      {64, true, false, false, false},  {96, true, false, true, false},
      {128, false, false, true, false}, {160, false, true, true, false},
      {192, false, true, false, false}, {224, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading);
    ClearPresses();
    Player(0).heading = c.heading;
    SetMode(CPU_MODE_APPROACH, 41);  // 40 after the count-down: still reacting
    Think();
    EXPECT_FALSE(AnyPress());
    Think();  // 39: the decision
    ClearPresses();
    Player(0).heading = c.heading;
    Think();  // 38: presses the heading it holds
    EXPECT_EQ(g_CpuPressUp[0], c.up ? 1 : 0);
    EXPECT_EQ(g_CpuPressDown[0], c.down ? 1 : 0);
    EXPECT_EQ(g_CpuPressLeft[0], c.left ? 1 : 0);
    EXPECT_EQ(g_CpuPressRight[0], c.right ? 1 : 0);
  }
}

TEST_F(CpuOpponentTest, TheApproachHeadsForTheTargetsNextEighthOfATurn) {
  // Slot 1 up and to the right, a little above the diagonal: the heading
  // toward it lies just past 32, so the approach takes 64.
  Place(1, 420, 130);
  int aimed = 0;
  for (int i = 0; i < 200; ++i) {
    SetMode(CPU_MODE_APPROACH, 40, 1);
    Think();
    if (Player(0).heading == 64) ++aimed;
  }
  EXPECT_GE(aimed, 180);
  EXPECT_LT(aimed, 200) << "one decision in 25 takes a random axis";
}

TEST_F(CpuOpponentTest, AnAttackDecisionAimsAndPressesAFreshAttackButton) {
  Place(1, 420, 140);                         // the nearest eighth toward it is 32
  g_GameConfig.difficulty = DIFFICULTY_EASY;  // spell cards and power-ups all but never
  g_HeldButton[0][0] = g_HeldButton[1][0] = 50;
  Player(0).heading = 192;
  SetMode(CPU_MODE_ATTACK, 49, 1);
  Think();
  EXPECT_EQ(Player(0).heading, 32);
  const int32_t a = g_CpuPressButton[0][0];
  const int32_t b = g_CpuPressButton[1][0];
  EXPECT_TRUE((a > 0) != (b > 0)) << a << ", " << b;
  EXPECT_LE(std::max(a, b), 73);
  ApplyCpuInput(0);
  EXPECT_EQ(g_HeldButton[a > 0 ? 0 : 1][0], 1) << "a new press, not a held button";
}

// What the draws of an attack decision on Easy give, taken in the order the
// CPU takes them: button 4's chance (and its length when it comes), the
// attack button, its length, then Easy's gate to the spell card and the
// power-up.
struct AttackDraws {
  int32_t button;
  int32_t frames;
  bool pastGate;
};

AttackDraws DrawAttackDecision() {
  if (RandomInt(24) == 1) RandomInt(32);
  const int32_t button = RandomInt(2) == 1 ? GAME_BUTTON_ATTACK_A : GAME_BUTTON_ATTACK_B;
  const int32_t frames = RandomInt(72) + 1;
  return {button, frames, RandomInt(256) == 77};
}

// Button 1 is the draw of 1 out of 0-2, so one decision in three; button 2
// is every other. Seeded alike, the CPU presses exactly what the draws give.
TEST_F(CpuOpponentTest, TheAttackButtonIsButton1OneDecisionInThreeElseButton2) {
  g_GameConfig.difficulty = DIFFICULTY_EASY;
  constexpr uint32_t kSeeds = 600;
  int checked = 0;
  int buttonOne = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    SeedRandom(seed);
    const AttackDraws draws = DrawAttackDecision();
    if (draws.pastGate) continue;  // may go on to the power-up, both buttons at once
    SeedRandom(seed);
    ThinkFrom(CPU_MODE_ATTACK, 49);
    const int32_t other =
        draws.button == GAME_BUTTON_ATTACK_A ? GAME_BUTTON_ATTACK_B : GAME_BUTTON_ATTACK_A;
    ASSERT_EQ(Pressed(draws.button), draws.frames) << "button " << draws.button;
    ASSERT_EQ(Pressed(other), 0) << "button " << other;
    ++checked;
    if (draws.button == GAME_BUTTON_ATTACK_A) ++buttonOne;
  }
  EXPECT_GE(checked, static_cast<int>(kSeeds) - 10) << "Easy's gate opens one decision in 257";
  EXPECT_TRUE(AboutRate(buttonOne, checked, 1.0 / 3));
}

TEST_F(CpuOpponentTest, AHitReactionRunsTheTimerButPressesNothing) {
  for (int32_t state : {STATE_HIT_SLIDE, STATE_KNOCKDOWN}) {
    Player(0).state = state;
    SetMode(CPU_MODE_ATTACK, 49, 1);
    Think();
    EXPECT_EQ(g_CpuModeTimer[0], 48);
    EXPECT_FALSE(AnyPress());
  }
}

TEST_F(CpuOpponentTest, ANearShotNotFlyingAwayStartsAnEvasionExceptOnEasy) {
  struct Case {
    const char* name;
    float x, y;
    int32_t heading;
    float owner;
    int32_t teamMode;
    int32_t difficulty;
    bool evades;
  };
  // The player stands at (320, 240); the direction to a shot right of it is 1.
  const Case cases[] = {
      {"flying at the player", 420, 240, 128, 1, 0, 1, true},
      {"flying across", 420, 240, 64, 1, 0, 1, true},
      {"flying away", 420, 240, 0, 1, 0, 1, false},
      {"flying away, just below angle 0", 420, 240, 250, 1, 0, 1, false},
      {"flying away, just above angle 0", 420, 240, 6, 1, 0, 1, false},
      {"flying a little off away", 420, 240, 224, 1, 0, 1, true},
      {"out of range", 521, 240, 128, 1, 0, 1, false},
      {"its own", 420, 240, 128, 0, 0, 1, false},
      {"its team's", 420, 240, 128, 1, 1, 1, false},
      {"the other team's", 420, 240, 128, 0, 1, 1, true},
      {"on Easy", 420, 240, 128, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_TeamMode = c.teamMode;
    g_Team[0] = 1;
    g_GameConfig.difficulty = c.difficulty;
    BattleObject& shot = g_Shots[10];
    shot.state = 1;
    shot.x = c.x;
    shot.y = c.y;
    shot.heading = c.heading;
    shot.gauge = c.owner;
    SetMode(CPU_MODE_APPROACH, 20, 1);
    Think();
    EXPECT_EQ(g_CpuMode[0], c.evades ? CPU_MODE_EVADE : CPU_MODE_APPROACH);
    if (c.evades) {
      // Up or down, pressed for the evasion's 39 frames.
      EXPECT_EQ(g_CpuModeTimer[0], 39);
      EXPECT_TRUE(Player(0).heading == 64 || Player(0).heading == 192) << Player(0).heading;
      EXPECT_EQ(std::max(g_CpuPressUp[0], g_CpuPressDown[0]), 39);
    }
    ClearPresses();
  }
}

// The evasion's decision keeps the heading's eighth, turned back from the
// edge it points at.
TEST_F(CpuOpponentTest, HeadingsTowardAnEdgeNearByAreReversed) {
  struct Case {
    int32_t heading;
    float x, y;
    int32_t after;
  };
  const Case cases[] = {
      {128, 90, 240, 0},    {140, 90, 240, 0},   {96, 200, 80, 224},  {64, 200, 80, 192},
      {0, 550, 240, 128},   {32, 550, 240, 160}, {192, 320, 400, 64}, {224, 320, 400, 96},
      {160, 320, 400, 32},  {160, 90, 400, 32},  {224, 550, 400, 96}, {128, 96, 240, 128},
      {192, 320, 392, 192}, {0, 90, 240, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heading << " at " << c.x << ", " << c.y);
    Place(0, c.x, c.y);
    Player(0).heading = c.heading;
    SetMode(CPU_MODE_EVADE, 40);
    Think();
    EXPECT_EQ(Player(0).heading, c.after);
  }
}

TEST_F(CpuOpponentTest, AFighterThatHasNotMovedTurnsAQuarterOnceItsTimerIs36OrLess) {
  struct Case {
    int32_t mode;
    int32_t timerAfter;
    bool stuck;
    int32_t heading;
    int32_t after;
  };
  const Case cases[] = {
      {CPU_MODE_APPROACH, 36, true, 0, 64}, {CPU_MODE_APPROACH, 37, true, 0, 0},
      {CPU_MODE_APPROACH, 36, false, 0, 0}, {CPU_MODE_APPROACH, 1, true, 224, 32},
      {CPU_MODE_EVADE, 20, true, 192, 0},   {CPU_MODE_EVADE, 20, false, 192, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", timer " << c.timerAfter);
    Place(0, 320, 240);
    if (c.stuck) Player(0).trailX[0] = 320;
    Player(0).state = STATE_WALK;
    Player(0).heading = c.heading;
    SetMode(c.mode, c.timerAfter + 1);
    Think();
    EXPECT_EQ(Player(0).heading, c.after);
  }
}

TEST_F(CpuOpponentTest, TheEvasionEndsInAnApproachThatScansAgain) {
  Place(1, 420, 240);
  SetMode(CPU_MODE_EVADE, 1);
  Think();
  EXPECT_EQ(g_CpuMode[0], CPU_MODE_APPROACH);
  EXPECT_EQ(g_CpuModeTimer[0], 0);
  Think();
  EXPECT_EQ(g_CpuMode[0], CPU_MODE_ATTACK);
  EXPECT_EQ(g_CpuTarget[0], 1);
}

// The style buttons: button 4 held at random through an attack and at an
// evasion, button 3 (the movement skill) at the decisions of an approach,
// never on Easy, and of an evasion, more often the harder the CPU.
TEST_F(CpuOpponentTest, TheStyleButtonsArePressedByChanceAndDifficulty) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t t;  // before the frame's count-down
    int32_t difficulty;
    int32_t button;
    int32_t shortest, longest;  // frames
    int32_t oneIn;              // 0: never
  };
  const Case cases[] = {
      {"attacking", CPU_MODE_ATTACK, 31, 1, 4, 20, 52, 25},
      {"evading", CPU_MODE_EVADE, 40, 2, 4, 38, 38, 5},
      {"approach on Easy", CPU_MODE_APPROACH, 40, 0, 3, 0, 0, 0},
      {"approach on Normal", CPU_MODE_APPROACH, 40, 1, 3, 3, 3, 13},
      {"approach on Lunatic", CPU_MODE_APPROACH, 40, 3, 3, 3, 3, 13},
      {"evasion on Easy", CPU_MODE_EVADE, 40, 0, 3, 3, 3, 16},
      {"evasion on Normal", CPU_MODE_EVADE, 40, 1, 3, 3, 3, 13},
      {"evasion on Lunatic", CPU_MODE_EVADE, 40, 3, 3, 3, 3, 7},
  };
  constexpr int kThinks = 12000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_GameConfig.difficulty = c.difficulty;
    int presses = 0;
    int32_t shortest = INT32_MAX;
    int32_t longest = 0;
    for (int i = 0; i < kThinks; ++i) {
      Place(0, 320, 240);
      ThinkFrom(c.mode, c.t);
      const int32_t frames = Pressed(c.button);
      if (frames == 0) continue;
      ++presses;
      shortest = std::min(shortest, frames);
      longest = std::max(longest, frames);
      ASSERT_EQ(g_HeldButton[c.button - 1][0], 0) << "a fresh press";
    }
    EXPECT_TRUE(AboutRate(presses, kThinks, c.oneIn == 0 ? 0.0 : 1.0 / c.oneIn));
    if (presses > 0) {
      EXPECT_EQ(shortest, c.shortest);
      EXPECT_EQ(longest, c.longest);
    }
  }
}

// After the attack button, the spell card (button 5) or the power-up
// (buttons 1 and 2 together), each for one frame: the spell card more often
// while the CPU is protected, the power-up more often when it is also low.
TEST_F(CpuOpponentTest, AnAttackDecisionMayDeclareASpellCardOrAPowerUp) {
  struct Case {
    const char* name;
    int32_t invulnerable;
    int32_t hp;
  };
  const Case cases[] = {
      {"unprotected", 0, 800},
      {"unprotected and low", 0, 150},
      {"protected", 60, 800},
      {"protected and low", 60, 150},
  };
  constexpr int kThinks = 20000;
  g_GameConfig.difficulty = DIFFICULTY_NORMAL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int spells = 0;
    int powerUps = 0;
    for (int i = 0; i < kThinks; ++i) {
      g_InvulnTimer[0] = c.invulnerable;
      Player(0).hp = c.hp;
      ThinkFrom(CPU_MODE_ATTACK, 49);
      if (Pressed(GAME_BUTTON_SPELL) != 0) {
        ++spells;
        ASSERT_EQ(Pressed(GAME_BUTTON_SPELL), 1);
        ASSERT_EQ(g_HeldButton[GAME_BUTTON_SPELL - 1][0], 0);
      }
      if (Pressed(GAME_BUTTON_ATTACK_A) != 0 && Pressed(GAME_BUTTON_ATTACK_B) != 0) {
        ++powerUps;
        ASSERT_EQ(Pressed(GAME_BUTTON_ATTACK_A), 1);
        ASSERT_EQ(Pressed(GAME_BUTTON_ATTACK_B), 1);
      }
    }
    // The chances in turn: a spell card 1 in 49; while protected, one 1 in
    // 9; a power-up 1 in 65; while protected and below 200 hp, one 1 in 9.
    const bool protectedNow = c.invulnerable > 0;
    const bool low = protectedNow && c.hp < 200;
    const double first = 1.0 / 49;
    const double protectedSpell = protectedNow ? 1.0 / 9 : 0.0;
    const double rest = (1 - first) * (1 - protectedSpell);
    const double powerUp = rest * (1.0 / 65 + (64.0 / 65) * (low ? 1.0 / 9 : 0.0));
    EXPECT_TRUE(AboutRate(spells, kThinks, first + (1 - first) * protectedSpell));
    EXPECT_TRUE(AboutRate(powerUps, kThinks, powerUp));
  }
}

// On Easy only one attack decision in 257 may go on to a spell card or a
// power-up at all.
TEST_F(CpuOpponentTest, OnEasySpellCardsAndPowerUpsAreRare) {
  struct Case {
    int32_t difficulty;
    double gate;
  };
  constexpr int kThinks = 200000;
  // Protected and low: the chance of either, once past the gate.
  const double anyPress = 1.0 / 49 + (48.0 / 49) * (1.0 / 9) +
                          (48.0 / 49) * (8.0 / 9) * (1.0 / 65) +
                          (48.0 / 49) * (8.0 / 9) * (64.0 / 65) * (1.0 / 9);
  for (const Case& c : {Case{DIFFICULTY_EASY, 1.0 / 257}, Case{DIFFICULTY_NORMAL, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    g_GameConfig.difficulty = c.difficulty;
    int specials = 0;
    for (int i = 0; i < kThinks; ++i) {
      g_InvulnTimer[0] = 60;
      Player(0).hp = 150;
      ThinkFrom(CPU_MODE_ATTACK, 49);
      const bool powerUp = Pressed(GAME_BUTTON_ATTACK_A) != 0 && Pressed(GAME_BUTTON_ATTACK_B) != 0;
      if (Pressed(GAME_BUTTON_SPELL) != 0 || powerUp) ++specials;
    }
    EXPECT_TRUE(AboutRate(specials, kThinks, c.gate * anyPress));
  }
}

}  // namespace
