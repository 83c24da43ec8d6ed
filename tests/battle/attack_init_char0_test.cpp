// Characters 0 and 10: every attack from a fixed place and heading, the
// charge, the power-up's shrinking gap, and character 10's hold.
#include <gtest/gtest.h>

#include <set>

#include "battle/attack_initialisers.h"
#include "battle/attack_release.h"
#include "battle/attack_spawner.h"
#include "core/angles.h"
#include "core/loop_state.h"
#include "platform/kit.h"

namespace {

using CharZeroAttacks = AttackInitTest;

// Attacks the two characters share.
const std::vector<AttackExpect> kSharedRows = {
    {2, {{16, 12, 0, 12}}, 10, 3}, {4, {{32, 12, 0, 0}}, 8, 6}, {5, {{32, 12, 0, 1}}, 5},
    {6, {{0, 0, 0, 0}}},           {8, {{32, 12, 0, 0}}},
};

TEST_F(CharZeroAttacks, Character0FromAFixedPlaceAndHeading) {
  std::vector<AttackExpect> rows = kSharedRows;
  // Attack 3 is a fan of seven shots, seven heading units apart and centred on heading 0. With 256
  // units to a turn, 249, 242 and 235 are -7, -14 and -21 wrapped.
  rows.push_back({3,
                  {{16, 12, 21, 2},
                   {16, 12, 14, 2},
                   {16, 12, 7, 2},
                   {16, 12, 0, 2},
                   {16, 12, 249, 2},
                   {16, 12, 242, 2},
                   {16, 12, 235, 2}},
                  10});
  // No table entry: it stands where it starts rather than keep a stale flight.
  rows.push_back({9, {{16, 12, 0, 0}}});
  // The source is passed as a callable that returns the shooter, so any setup the source needs
  // goes inside it; later tables set power-up and familiar state this way.
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(0); });
}

TEST_F(CharZeroAttacks, Character10FromAFixedPlaceAndHeading) {
  std::vector<AttackExpect> rows = kSharedRows;
  // Heading 220 is -36 wrapped. The sweep test below shows it is the first release of a sweep that
  // climbs 36 units per release.
  rows.push_back({1, {{16, 12, 220, 4.5f}}, 6});
  // Three shots three units apart; 253 is -3 wrapped.
  rows.push_back({3, {{16, 12, 3, 24}, {16, 12, 0, 24}, {16, 12, 253, 24}}, 2});
  rows.push_back({9, {{32, 12, 0, 0}}});
  rows.push_back({10, {{16, 12, 0, 0}}});
  CheckTable(rows, [this]() -> BattleObject& { return Shooter(10); });
}

TEST_F(CharZeroAttacks, TheFanCountsItsAnimationCellsDown) {
  const std::vector<int32_t> made = Release(Shooter(0), 3);
  ASSERT_EQ(made.size(), 7u);
  // The fan's shots take cells 6 down to 0 in the order Release returns them, so shot i gets 6 -
  // i.
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(g_Shots[made[i]].z, 6.0f - i);
}

TEST_F(CharZeroAttacks, TheSeedShotScattersAndTakesItsCellFromTheClock) {
  struct Case {
    uint32_t seed;
    int32_t sceneClock;
    float cell;
  };
  // The scene clock is negative on the frame of a scene change.
  const Case cases[] = {{1, 123, 3}, {2, 34, 6}, {3, 0, 0}, {4, -7, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sceneClock);
    Fresh();
    g_SceneClock = c.sceneClock;
    // Seeding, drawing, then reseeding with the same seed replays the generator. The spread drawn
    // here therefore equals the shot's only if it is the first draw Release makes.
    SeedRandom(c.seed);
    const int32_t spread = RandomInt(32);
    SeedRandom(c.seed);
    const BattleObject& shot = g_Shots[Release(Shooter(0, 100), 1).at(0)];
    // The spread is centred on the heading: a draw of 16 gives the shooter's own 100, and a draw
    // of 0 gives 84.
    EXPECT_EQ(shot.heading, 100 - 16 + spread);
    EXPECT_EQ(shot.speed, 4.0f);
    // The cell comes from the scene clock: 123 gives 3, 34 gives 6 and 0 gives 0. The negative
    // clock of a scene change, -7, still yields a cell, 6.
    EXPECT_EQ(shot.z, c.cell);
  }
}

TEST_F(CharZeroAttacks, TheBurstPutsTwoShotsInEverySectorWhateverTheHeading) {
  SeedRandom(9);
  // These draws mirror Release's order, heading before speed. RandomInt(31) keeps the first shot's
  // heading inside the first 32-unit sector.
  const int32_t firstHeading = RandomInt(31);
  const int32_t firstSpeedStep = RandomInt(32);
  SeedRandom(9);
  const std::vector<int32_t> made = Release(Shooter(0, 77), 7);
  ASSERT_EQ(made.size(), 16u);
  int32_t perSector[8] = {};
  for (int32_t index : made) {
    const BattleObject& shot = g_Shots[index];
    // Heading over 32 picks one of eight sectors of the turn; heading 77, for example, falls in
    // sector 2. The shooter's own heading 77 is not added, as the first-heading check below shows.
    ++perSector[shot.heading / 32];
    EXPECT_EQ(shot.x, SOURCE_X);
    EXPECT_EQ(shot.y, SOURCE_Y);
    EXPECT_GE(shot.speed, 5.0f);
    // Speed is 5 plus 0.05 per step, so a step of 32 gives 6.6, the upper bound here.
    EXPECT_LE(shot.speed, 6.6f);
  }
  for (int32_t count : perSector) EXPECT_EQ(count, 2);
  // The heading is drawn before the speed.
  EXPECT_EQ(g_Shots[made[0]].heading, firstHeading);
  EXPECT_FLOAT_EQ(g_Shots[made[0]].speed, 5.0f + 0.05f * static_cast<float>(firstSpeedStep));
}

TEST_F(CharZeroAttacks, InPowerUpEveryShotShrinksTheGap) {
  const auto source = [this]() -> BattleObject& {
    BattleObject& p = Shooter(0);
    // The gap starts at 10 in timer2, and the power-up is live in the slot-1 frame count.
    p.timer2 = 10;
    // Per-slot globals are read at index 1 throughout these files, the same slot given to the
    // hand-built sources below.
    g_PowerUpFrames[1] = 500;
    return p;
  };
  // The gap drops by 2 three times, then by 1 per shot. It stays at 0 once reached rather than
  // going negative.
  const std::vector<int32_t> want = {8, 6, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(GapsAfterEachShot(source, 7, 16), want);
}

TEST_F(CharZeroAttacks, TheChargeIsCappedAddedOnceAndCleared) {
  struct Case {
    int16_t character;
    int32_t attack;
    int32_t charge;
    float speed;
    uint16_t damage, knockback;
  };
  // A charge above 160 is first cut to 160. The rows fit integer division: speed is 12 + charge /
  // 6, damage adds charge / 4 and knockback adds charge / 13. So charge 30 gives 12 + 5 = 17, 24 +
  // 7 and 36 + 2, and 160 gives 38, 24 + 40 and 36 + 12.
  const Case cases[] = {
      {0, 2, 200, 38.0f, 24 + 40, 36 + 12},  // capped at 160
      {0, 2, 30, 17.0f, 24 + 7, 36 + 2},    {10, 2, 0, 12.0f, 24, 36},
      {0, 4, 100, 0.0f, 40 + 25, 49 + 7},   {10, 4, 160, 0.0f, 40 + 40, 49 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " attack " << c.attack
                                    << " charge " << c.charge);
    Fresh();
    g_ChargeFrames[1] = c.charge;
    const int32_t index = Release(Shooter(c.character), c.attack).at(0);
    EXPECT_FLOAT_EQ(g_Shots[index].speed, c.speed);
    EXPECT_EQ(g_ShotHitInfo[index].damage, c.damage);
    EXPECT_EQ(g_ShotHitInfo[index].knockback, c.knockback);
    // The charge is cleared once a shot takes it, so it is added to that shot only.
    EXPECT_EQ(g_ChargeFrames[1], 0);
  }
}

TEST_F(CharZeroAttacks, TheLeapLiftsItsShooterAndRidesAtItsHeight) {
  BattleObject& p = Shooter(0);
  p.z = -5.0f;
  const BattleObject& shot = g_Shots[Release(p, 4).at(0)];
  // The shot rides at the shooter's height of -5, and the shooter's vz is set to 4 for the leap.
  EXPECT_EQ(shot.z, -5.0f);
  EXPECT_EQ(p.vz, 4.0f);
}

TEST_F(CharZeroAttacks, Character10SweepsAcrossSuccessiveReleases) {
  // Release counts 0 to 3 give -36 (220 wrapped), 0, 36 and 72, one step of 36 per release.
  const int32_t want[] = {220, 0, 36, 72};
  for (int16_t c = 0; c < 4; ++c) {
    Fresh();
    g_AttackReleaseCount[1] = c;
    EXPECT_EQ(g_Shots[Release(Shooter(10), 1).at(0)].heading, want[c]) << "release " << c;
  }
}

TEST_F(CharZeroAttacks, Character10BeamFlashesOnItsFirstReleaseOnly) {
  struct Case {
    int16_t releases;
    int32_t frameCounter;
    int32_t flash;
    int32_t shake;
  };
  // The flash comes only when no earlier release is counted, with timer 14 and length 20. The
  // shake of 2 follows the frame counter alone: frames 0 and 5 shake, 2 and 7 do not, whatever the
  // release count.
  const Case cases[] = {{0, 0, 14, 2}, {0, 2, 14, 0}, {1, 5, 0, 2}, {3, 7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "releases " << c.releases << " frame " << c.frameCounter);
    Fresh();
    g_AttackReleaseCount[1] = c.releases;
    g_FrameCounter = c.frameCounter;
    Release(Shooter(10), 3);
    EXPECT_EQ(g_FlashTimer, c.flash);
    EXPECT_EQ(g_FlashLength, c.flash == 0 ? 0 : 20);
    EXPECT_EQ(g_ScreenShake, c.shake);
  }
}

// The hold is fired from the shot that knocked the player down, with the
// player's slot in its timer2.
TEST_F(CharZeroAttacks, Character10HoldMarksTheHeldPlayerOnlyForASlotInPlay) {
  struct Case {
    int32_t held;
    bool marked;
  };
  // Only held slots 0 and 1 are marked. Slot 2, a negative slot and a huge value all leave every
  // flag at 0 and every index at -5.
  const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {524206, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Fresh();
    Shooter(10);
    // Writing -5 first lets an index the hold never touched be told apart from one it wrote.
    g_AttachedShotIndex[0] = g_AttachedShotIndex[1] = -5;
    BattleObject& knocker = g_Shots[3];
    // The knocker is a copy of the slot-1 player, set to state 1 and carrying the held slot in
    // timer2.
    knocker = g_Players[1];
    knocker.state = 1;
    knocker.timer2 = c.held;
    const int32_t index = Release(knocker, 9, 1).at(0);
    // The hold shot copies the held slot into its own timer2 even when that value marks nothing.
    EXPECT_EQ(g_Shots[index].timer2, c.held);
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      const bool here = c.marked && s == c.held;
      EXPECT_EQ(g_AttachedShotFlag[s], here ? 1 : 0) << "slot " << s;
      if (s < 2) {
        EXPECT_EQ(g_AttachedShotIndex[s], here ? index : -5) << "slot " << s;
      }
    }
  }
}

// A held player's wall release ends the holding shot before its ring is
// made, so the ring's first shot takes that very record: the ring still
// starts where the holding shot was.
TEST_F(CharZeroAttacks, ARingSpawnedIntoItsOwnSourceStartsWhereTheSourceWas) {
  Shooter(10);
  BattleObject& holder = g_Shots[0];
  // The holder is reset to a blank object, so only the fields set below can feed the ring.
  holder = BattleObject{};
  holder.characterId = 10;
  holder.slot = 1;
  holder.x = 100.0f;
  holder.y = 150.0f;
  holder.heading = 64;
  holder.state = 0;
  const std::vector<int32_t> made = Release(holder, 7, 1);
  ASSERT_EQ(made.size(), 16u);
  // The holder's record is ended first, so the ring's first shot reuses record 0.
  EXPECT_EQ(made[0], 0);
  for (int32_t index : made) {
    // All sixteen still start at the holder's 100, 150. The ring's origin must therefore be read
    // before record 0 is overwritten.
    EXPECT_EQ(g_Shots[index].x, 100.0f) << index;
    EXPECT_EQ(g_Shots[index].y, 150.0f) << index;
  }
}

}  // namespace
