// Battles over many seeds, player counts, team and free-for-all battles,
// arenas and both presentation rates, driven by seeded random input, with
// every invariant checked after every frame.
//
// The fighters' own shots hit, knock back and knock out, with their real
// effects; their skills, charges, wind-ups, familiars, spell cards and
// power-ups run as the pads ask. A stand-in still plays a few parts now and
// then: the spell card's shot of characters 0 and 10 strikes a fighter
// (through the real hit event, which starts the special-attack cut-in),
// other owners' hit events and effect requests happen at random fighters
// (special hits, marks, emitters and homing particles among them), and it
// holds fighters in attack poses for a while, so that the drawing's spins,
// hops and lunges run. Calm battles, where the fighters only walk, run their
// rounds out of time.
// In the other battles about half the slots are played by the CPU opponent,
// at every difficulty, as the main loop plays them: it thinks, and its
// presses become the slot's counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>

#include "battle/attack_animation.h"
#include "battle/battle_driver.h"
#include "battle/battle_fixture.h"
#include "battle/cpu_opponent.h"
#include "battle/effects.h"
#include "battle_scene/battle_invariants.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "support/standin_data.h"

namespace {

constexpr int kBattles = 18;
constexpr int kFramesPerBattle = 6000;
constexpr int32_t kArenas[] = {0, 2, 4};

struct SoakCase {
  uint32_t seed;
  int32_t players;
  int32_t teamMode;
  int32_t arena;
  int32_t halfRate;
};

SoakCase CaseNumber(int i) {
  return {static_cast<uint32_t>(1000 + 7919 * i), 2 + i % 3, (i / 3) % 2, kArenas[(i / 6) % 3],
          (i / 2) % 2};
}

class SoakBattleTest : public BattleTest {
 protected:
  // The battles run on the stand-in arena maps.
  void SetUp() override {
    BattleTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path maps = fs::path(testsupport::StandinDataDir()) / "Resource" / "Mpd";
    fs::create_directories(fs::path(Dir()) / "Resource");
    fs::create_directory_symlink(maps, fs::path(Dir()) / "Resource" / "Mpd");
  }

  void Play(const SoakCase& c);

  // How much of the battle the soak reached, so that it cannot pass empty.
  int roundsEnded = 0;
  int matchesEnded = 0;
  int cutInBlows = 0;
  int shotsSeen = 0;
  int hitsLanded = 0;
  int knockOuts = 0;
  int blocksBroken = 0;
  int timeOuts = 0;
  int cpuShotsFired = 0;
  int cpuModeFrames[3] = {};

  // Calm battles, for rounds that last until their time runs out: the
  // players only walk, so nobody shoots; no poses, power-ups, cut-ins or
  // freezes.
  bool calm = false;
  int framesPerBattle = kFramesPerBattle;
  int skillsStarted = 0;
  int bombsSetOff = 0;
  int chargesEntered = 0;
  int familiarLaunches = 0;
  int spellCards = 0;
  int powerUps = 0;
  int itemsPicked = 0;
  bool hazardKindsSeen[3] = {};

 private:
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }
  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void Begin(const SoakCase& c);
  void PressRandomly();
  void ThinkForCpuSlots();
  void Chase(int32_t s);
  void StandInForLaterParts();
  void Pose(int32_t s);
  void HoldPoses();
  void CountMatch();
  void WeakenFighters();
  void CountStarts(const int32_t (&states)[PLAYER_SLOTS], const int32_t (&familiars)[PLAYER_SLOTS],
                   const int32_t (&powerUpFrames)[PLAYER_SLOTS]);
  void CountItemsAndHazards(int32_t itemPointsBefore);

  std::mt19937 rng_;
  bool held_[PLAYER_SLOTS][4 + GAME_BUTTONS] = {};
  bool chasing_[PLAYER_SLOTS] = {};
  int poseUpdates_[PLAYER_SLOTS] = {};
};

void SoakBattleTest::Begin(const SoakCase& c) {
  ResetBattle();
  g_PlayerCount = c.players;
  g_TeamMode = c.teamMode;
  g_ArenaId = c.arena;
  g_DisplayConfig.halfRatePresent = c.halfRate;
  g_GameConfig.winsOption = Roll(0, 2);
  if (calm) g_GameConfig.timeOption = 0;
  g_GameConfig.brawlLevel = Chance(5) ? 1 : 0;
  if (!calm) g_GameConfig.difficulty = Roll(0, 3);
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    g_Team[s] = Roll(0, 1);
    g_Players[s].characterId = static_cast<int16_t>(Roll(0, 10));
    g_HandicapSpellStock[s] = Roll(0, 2);
    g_HandicapPower[s] = Roll(0, 4);
    g_CpuControlled[s] = !calm && Chance(2) ? 1 : 0;
    chasing_[s] = false;
    poseUpdates_[s] = 0;
  }
  // Team assignment lets a team battle start only with both teams manned.
  if (std::all_of(g_Team + 1, g_Team + c.players, [](int32_t t) { return t == g_Team[0]; })) {
    g_Team[c.players - 1] = 1 - g_Team[0];
  }
  EnterBattle();
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 0;
}

// Now and then a fighter heads for the nearest other fighter, so that
// shots meet their targets often enough for knock-outs.
void SoakBattleTest::Chase(int32_t s) {
  const BattleObject& self = g_Players[s];
  float best = 1e9f;
  for (int32_t t = 0; t < PlayersInPlay(); ++t) {
    const BattleObject& other = g_Players[t];
    if (t == s || IsKnockedOut(other)) continue;
    const float dx = other.x - self.x;
    const float dy = other.y - self.y;
    if (dx * dx + dy * dy >= best) continue;
    best = dx * dx + dy * dy;
    held_[s][0] = dy > 24.0f;
    held_[s][1] = dx < -24.0f;
    held_[s][2] = dx > 24.0f;
    held_[s][3] = dy < -24.0f;
  }
}

void SoakBattleTest::PressRandomly() {
  int32_t* counters[] = {g_HeldDown, g_HeldLeft, g_HeldRight, g_HeldUp};
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    if (g_CpuControlled[s] != 0) continue;
    if (Chance(40)) chasing_[s] = !chasing_[s];
    if (chasing_[s] && s < PlayersInPlay()) Chase(s);
    for (int i = 0; i < 4 + GAME_BUTTONS; ++i) {
      if ((i >= 4 || !chasing_[s]) && Chance(6)) held_[s][i] = !held_[s][i] && !(calm && i >= 4);
      int32_t& counter = i < 4 ? counters[i][s] : g_HeldButton[i - 4][s];
      counter = held_[s][i] ? counter + 1 : 0;
    }
  }
}

// An attack, through the real animation selector, with a timer running down
// as the attack's own code would.
void SoakBattleTest::Pose(int32_t s) {
  static constexpr int32_t kPoses[] = {STATE_ATTACK_STANDING, STATE_ATTACK_MOVING,
                                       STATE_ATTACK_FOLLOW_THROUGH};
  BattleObject& p = g_Players[s];
  p.state = kPoses[Roll(0, 2)];
  p.timer = Roll(0, 400);
  p.timer2 = Roll(0, 60);
  g_CurrentAttack[s] = static_cast<int16_t>(Roll(1, 10));
  SelectAttackAnimation(p, Roll(1, 10));
  poseUpdates_[s] = p.timer;
}

void SoakBattleTest::HoldPoses() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    BattleObject& p = g_Players[s];
    if (poseUpdates_[s] <= 0) continue;
    const bool posing = p.state >= STATE_ATTACK_STANDING && p.state <= STATE_ATTACK_FOLLOW_THROUGH;
    if (!posing) {
      poseUpdates_[s] = 0;
    } else if (--poseUpdates_[s] <= 0) {
      p.state = STATE_IDLE;
      p.z = 0.0f;
    } else if (p.timer > 0) {
      --p.timer;
    }
  }
}

// A shot of the slot's, made by hand where it strikes the victim.
BattleObject HandMadeShot(int32_t s, int16_t owner, int32_t attack, const BattleObject& victim) {
  BattleObject shot{};
  shot.state = 1;
  shot.characterId = owner;
  shot.attackNumber = attack;
  shot.slot = static_cast<int16_t>(s);
  shot.x = victim.x;
  shot.y = victim.y;
  return shot;
}

void SoakBattleTest::ThinkForCpuSlots() {
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    if (g_CpuControlled[s] == 0) continue;
    ThinkCpuPlayer(g_Players[s], s);
    ApplyCpuInput(s);
    if (s < PlayersInPlay() && g_CpuMode[s] >= 0 && g_CpuMode[s] < 3) ++cpuModeFrames[g_CpuMode[s]];
  }
}

void SoakBattleTest::StandInForLaterParts() {
  if (calm || g_FreezeTimer != 0 || g_ContinueScreen != 0) return;
  HoldPoses();
  const int32_t s = Roll(0, PlayersInPlay() - 1);
  if (Chance(30) && g_Players[s].state <= STATE_WALK) Pose(s);
  // The requests first: an emitter made just before a freeze would stand
  // through it whatever its owner does next.
  if (Chance(60)) SpawnEffect(g_Players[s], Roll(0, 54));
  BattleObject& victim = g_Players[Roll(0, PlayersInPlay() - 1)];
  // A real hit finds its victim standing or walking, or puts it into a hit
  // reaction first; a drain landing mid-skill would restart the skill's timer.
  if (victim.state > STATE_WALK) return;
  if (Chance(60)) {
    static constexpr int16_t kOwners[] = {0, 1, 2, 3, 4, 5, 8, 10, OWNER_ID_ARENA_HAZARD};
    BattleObject shot = HandMadeShot(s, kOwners[Roll(0, 8)], Roll(1, 10), victim);
    shot.knockdownMeter = static_cast<float>(Roll(0, SHOT_CAPACITY - 1));
    DispatchShotHit(shot, victim, Roll(0, 16));
  }
  // Rare: a cut-in holds the battle for 280 frames of full-screen drawing.
  if (Chance(6000)) {
    g_AttackTables[s].attacks[5].damage = static_cast<uint16_t>(Roll(0, 200));
    BattleObject shot = HandMadeShot(s, Chance(2) ? 0 : 10, 6, victim);
    DispatchShotHit(shot, victim, 0);
    if (Chance(3)) g_FreezeTimer = KO_FREEZE_FRAMES;  // a shorter freeze cuts it short
  }
}

// Rounds start with fighters already worn down, so that a few dozen hits
// knock them out.
void SoakBattleTest::WeakenFighters() {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) g_Players[s].hp = Roll(10, 80);
}

int32_t ItemPoints() {
  int32_t points = 0;
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) points += g_ItemsCollected[s];
  return points;
}

// Pickups (item points only go up in a frame that is not a round start)
// and the kinds of hazard that took part.
void SoakBattleTest::CountItemsAndHazards(int32_t itemPointsBefore) {
  if (ItemPoints() > itemPointsBefore) ++itemsPicked;
  for (const BattleObject& hazard : g_ArenaHazards) {
    if (hazard.state != 0 && hazard.characterId >= 0 && hazard.characterId < 3) {
      hazardKindsSeen[hazard.characterId] = true;
    }
  }
}

// The statistics of the match that just ended (or runs out), before the
// next match clears them.
void SoakBattleTest::CountMatch() {
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
    if (g_CpuControlled[s] != 0) cpuShotsFired += g_ShotsFired[s];
  }
  for (int32_t s = 0; s < STAT_SLOTS; ++s) {
    hitsLanded += g_ShotsHit[s];
    knockOuts += g_KnockOuts[s];
    blocksBroken += g_BlocksBroken[s];
  }
}

void SoakBattleTest::CountStarts(const int32_t (&states)[PLAYER_SLOTS],
                                 const int32_t (&familiars)[PLAYER_SLOTS],
                                 const int32_t (&powerUpFrames)[PLAYER_SLOTS]) {
  for (int32_t s = 0; s < PlayersInPlay(); ++s) {
    const int32_t state = g_Players[s].state;
    if (state != states[s]) {
      skillsStarted += state == STATE_SKILL ? 1 : 0;
      bombsSetOff += state == STATE_BOMB && states[s] != STATE_BOMB_HIT ? 1 : 0;
      chargesEntered += state == STATE_CHARGE ? 1 : 0;
    }
    familiarLaunches += g_Familiars[s].state == 2 && familiars[s] != 2 ? 1 : 0;
    spellCards += state == STATE_SPELL_CARD && states[s] != STATE_SPELL_CARD ? 1 : 0;
    powerUps += powerUpFrames[s] == 0 && g_PowerUpFrames[s] > 0 ? 1 : 0;
  }
}

void SoakBattleTest::Play(const SoakCase& c) {
  rng_.seed(c.seed);
  Begin(c);
  BattleWatch watch;
  for (int f = 0; f < framesPerBattle; ++f) {
    PressRandomly();
    ThinkForCpuSlots();
    StandInForLaterParts();
    const int32_t roundNumber = g_RoundNumber;
    const int32_t cutIn = g_CutInTimer;
    const int32_t timeLeft = g_TimeLeft;
    const int32_t itemPoints = ItemPoints();
    if (g_RoundClock == 1 && g_StoryPhase == 0) WeakenFighters();
    int32_t states[PLAYER_SLOTS];
    int32_t familiars[PLAYER_SLOTS];
    int32_t powerUpFrames[PLAYER_SLOTS];
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      states[s] = g_Players[s].state;
      familiars[s] = g_Familiars[s].state;
      powerUpFrames[s] = g_PowerUpFrames[s];
    }
    Frame();
    CountStarts(states, familiars, powerUpFrames);
    if (g_RoundNumber > roundNumber) ++roundsEnded;
    if (cutIn == 1 && g_CutInTimer == 0) ++cutInBlows;
    if (timeLeft > 0 && g_TimeLeft == 0) ++timeOuts;
    CountItemsAndHazards(itemPoints);
    for (const BattleObject& shot : g_Shots) shotsSeen += shot.state == 1 ? 1 : 0;
    const std::vector<std::string> broken = watch.CheckFrame();
    for (const std::string& line : broken) ADD_FAILURE() << line;
    if (!broken.empty()) return;
    if (g_SceneId != SCENE_BATTLE) {
      ++matchesEnded;
      CountMatch();
      Begin(c);
      watch = BattleWatch();
    }
  }
  CountMatch();
}

TEST_F(SoakBattleTest, EveryInvariantHoldsInEveryFrameOfRandomBattles) {
  for (int i = 0; i < kBattles; ++i) {
    const SoakCase c = CaseNumber(i);
    SCOPED_TRACE(testing::Message()
                 << "seed " << c.seed << ", " << c.players << " players, team " << c.teamMode
                 << ", arena " << c.arena << ", half rate " << c.halfRate);
    Play(c);
  }
  EXPECT_GT(roundsEnded, kBattles);
  EXPECT_GT(matchesEnded, kBattles / 2);
  EXPECT_GT(cutInBlows, 0);
  EXPECT_GT(shotsSeen, 0);
  EXPECT_GT(hitsLanded, 0);
  EXPECT_GT(knockOuts, 0);
  EXPECT_GT(blocksBroken, 0);
  EXPECT_GT(skillsStarted, 0);
  EXPECT_GT(bombsSetOff, 0);
  EXPECT_GT(chargesEntered, 0);
  EXPECT_GT(familiarLaunches, 0);
  EXPECT_GT(spellCards, 0);
  EXPECT_GT(powerUps, 0);
  EXPECT_GT(itemsPicked, 0);
  EXPECT_TRUE(hazardKindsSeen[0] && hazardKindsSeen[1] && hazardKindsSeen[2]);
  EXPECT_GT(cpuShotsFired, 0);
  for (int mode : {CPU_MODE_APPROACH, CPU_MODE_ATTACK, CPU_MODE_EVADE}) {
    EXPECT_GT(cpuModeFrames[mode], 0) << "CPU mode " << mode;
  }
}

TEST_F(SoakBattleTest, CalmRoundsRunOutOfTimeAndAreDecidedOnce) {
  calm = true;
  framesPerBattle = 14000;
  // Both presentation rates, free-for-all and team battles, two to four players.
  for (int i : {0, 3, 8, 10}) {
    const SoakCase c = CaseNumber(i);
    SCOPED_TRACE(testing::Message()
                 << "seed " << c.seed << ", " << c.players << " players, team " << c.teamMode
                 << ", arena " << c.arena << ", half rate " << c.halfRate);
    Play(c);
  }
  EXPECT_GE(timeOuts, 4);
}

}  // namespace
