// The attack spawner: the first free record, the fields every shot shares,
// the hit data with its power-up, low-life, growth and handicap adjustments,
// the velocity and trail, and what it refuses.
#include "battle/attack_spawner.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/selection_state.h"

namespace {

class AttackSpawnerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartFight(4);
  }
  // An attack entry of the given damage and radius in every attack of the slot.
  static void Table(int32_t slot, uint16_t damage, uint16_t radius) {
    for (AttackSpec& entry : g_AttackTables[slot].attacks) {
      entry = AttackSpec{};
      entry.damage = damage;
      entry.knockback = 7;
      entry.hitRadius = radius;
      entry.hitType = 0x10005;
      entry.drawOnTop = 1;
    }
  }
  BattleObject& Owner(int16_t character, int32_t slot = 0) {
    BattleObject& p = Player(slot);
    p.characterId = character;
    return p;
  }
};

// Records 0, 1 and 3 are live, so record 2 is the first free one. Its stale values show what the
// spawner clears (timer, timer2, z, hitCooldown, hit flags) and what it leaves alone (vz, hp).
TEST_F(AttackSpawnerTest, AShotTakesTheFirstFreeRecordAndTheCommonFields) {
  Table(2, 30, 40);
  g_Shots[0].state = 1;
  g_Shots[1].state = 1;
  g_Shots[3].state = 1;
  BattleObject& stale = g_Shots[2];
  stale.timer = 50;
  stale.timer2 = 12345;
  stale.z = -20.0f;
  stale.hitCooldown = 1;
  stale.vz = 3.0f;
  stale.hp = 2;
  g_ShotHitFlags[2][1] = 1;

  // Character 9 has no family to place or aim its shots.
  SpawnAttack(Owner(9, 2), 6, 2);

  ASSERT_EQ(LiveShots(), 4);
  const BattleObject& shot = g_Shots[2];
  EXPECT_EQ(shot.characterId, 9);
  EXPECT_EQ(shot.attackNumber, 6);
  EXPECT_EQ(shot.slot, 2);
  // gauge and knockdownMeter both hold 2 here, the owner slot.
  EXPECT_EQ(shot.gauge, 2.0f);
  EXPECT_EQ(shot.knockdownMeter, 2.0f);
  EXPECT_EQ(shot.timer, 0);
  EXPECT_EQ(shot.timer2, 0);
  EXPECT_EQ(shot.z, 0.0f);
  EXPECT_EQ(shot.hitCooldown, 0);
  EXPECT_EQ(shot.vz, 3.0f) << "fields no one sets keep what the record held";
  EXPECT_EQ(shot.hp, 2) << "fields no one sets keep what the record held";
  const ShotHitInfo& info = g_ShotHitInfo[2];
  EXPECT_EQ(info.damage, 30);
  EXPECT_EQ(info.knockback, 7);
  EXPECT_EQ(info.hitRadius, 40);
  EXPECT_EQ(info.hitType, 5) << "the low 16 bits of the entry's hit type";
  EXPECT_EQ(info.drawOnTop, 1);
  for (int32_t s = 0; s < PLAYER_SLOTS; ++s) EXPECT_EQ(g_ShotHitFlags[2][s], 0);
}

// With only the last record free, the first spawn takes it. The second spawn finds no free record,
// and the 99-damage table proves that no hit data was written either.
TEST_F(AttackSpawnerTest, AFullPoolMakesNothingAndTheLastFreeRecordIsTaken) {
  Table(0, 10, 16);
  for (BattleObject& shot : g_Shots) shot.state = 1;
  g_Shots[SHOT_CAPACITY - 1].state = 0;
  SpawnAttack(Owner(0), 1, 0);
  EXPECT_EQ(g_Shots[SHOT_CAPACITY - 1].attackNumber, 1);
  EXPECT_EQ(LiveShots(), SHOT_CAPACITY);

  Table(0, 99, 16);
  SpawnAttack(Owner(0), 2, 0);
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    EXPECT_NE(g_Shots[i].attackNumber, 2) << i;
    EXPECT_NE(g_ShotHitInfo[i].damage, 99) << i;
  }
}

TEST_F(AttackSpawnerTest, TheShotsSideIsItsSlotOrInTeamBattlesItsTeam) {
  struct Case {
    int32_t teamMode;
    int32_t slot;
    float gauge;
  };
  // gauge holds the shot's side. It is the slot when g_TeamMode is 0, and otherwise the slot's
  // g_Team entry, so slot 3 on team 0 reads 0; slot 4 keeps 4 either way.
  const Case cases[] = {{0, 3, 3.0f}, {1, 3, 0.0f}, {1, 1, 1.0f}, {1, 4, 4.0f}, {0, 4, 4.0f}};
  g_Team[1] = 1;
  g_Team[3] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "team mode " << c.teamMode << " slot " << c.slot);
    g_TeamMode = c.teamMode;
    // Freeing record 0 in each case makes every spawn reuse it.
    g_Shots[0].state = 0;
    Table(c.slot, 10, 16);
    BattleObject owner = Player(0);
    owner.characterId = c.slot == 4 ? OWNER_ID_ARENA_HAZARD : 1;
    SpawnAttack(owner, 1, c.slot);
    EXPECT_EQ(g_Shots[0].gauge, c.gauge);
  }
}

TEST_F(AttackSpawnerTest, DamageAndRadiusFollowPowerUpLowLifeAndHandicap) {
  struct Case {
    const char* name;
    int16_t character;
    int32_t slot;
    int32_t attack;
    uint16_t damage, radius;
    bool powerUp, latch;
    int32_t power;
    uint16_t damageAfter, radiusAfter;
  };
  // Handicap power 2 is neutral: power 0 turns damage 5 into 4 and power 4 turns it into 6.
  // Power-up bonuses belong to single characters and attacks: character 2's attack 8 goes from
  // 32/72 to 44/108, and character 3's attack 2 loses 6. A loss past zero stops at 0, and the
  // hazard slot takes none of these adjustments.
  const Case cases[] = {
      {"plain", 1, 0, 1, 6, 16, false, false, 2, 6, 16},
      {"char 0 power-up attack 1", 0, 0, 1, 6, 16, true, false, 2, 8, 16},
      {"char 2 power-up attack 8", 2, 1, 8, 32, 72, true, false, 2, 44, 108},
      {"char 2 power-up attack 6", 2, 1, 6, 64, 42, true, false, 2, 64, 42},
      {"char 5 power-up attack 7", 5, 2, 7, 32, 48, true, false, 2, 32, 72},
      {"char 4 power-up attack 4", 4, 3, 4, 20, 24, true, false, 2, 22, 42},
      {"char 3 power-up attack 2", 3, 0, 2, 18, 18, true, false, 2, 12, 18},
      {"char 6 power-up attack 7", 6, 0, 7, 5, 10, true, false, 2, 7, 10},
      {"char 0 latch attack 4", 0, 1, 4, 40, 32, false, true, 2, 50, 32},
      {"latch and power-up", 0, 1, 2, 24, 32, true, true, 2, 36, 32},
      {"power 0", 1, 0, 1, 5, 16, false, false, 0, 4, 16},
      {"power 4", 1, 0, 1, 5, 16, false, false, 4, 6, 16},
      {"power 1", 1, 0, 1, 10, 16, false, false, 1, 9, 16},
      {"power 3", 1, 0, 1, 10, 16, false, false, 3, 11, 16},
      {"hazard slot", OWNER_ID_ARENA_HAZARD, 4, 1, 48, 72, true, true, 0, 48, 72},
      {"a bonus below zero", 3, 2, 1, 2, 16, true, false, 2, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    StartFight(4);
    Table(c.slot, c.damage, c.radius);
    // Slot 4 is not a player slot, so its owner is built in player slot 0.
    const int32_t player = IsPlayerSlot(c.slot) ? c.slot : 0;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
      g_PowerUpFrames[s] = c.powerUp ? 100 : 0;
      g_LowLifeLatch[s] = c.latch ? 1 : 0;
      g_HandicapPower[s] = c.power;
    }
    SpawnAttack(Owner(c.character, player), c.attack, c.slot);
    EXPECT_EQ(g_ShotHitInfo[0].damage, c.damageAfter);
    EXPECT_EQ(g_ShotHitInfo[0].hitRadius, c.radiusAfter);
  }
}

TEST_F(AttackSpawnerTest, TheDefaultHandicapLeavesEveryDamageAsItIs) {
  // Every damage from 0 to 2000 must come through unchanged; the ASSERT stops at the first one
  // that doesn't rather than failing all the rest.
  for (int32_t damage = 0; damage <= 2000; ++damage) {
    g_Shots[0].state = 0;
    Table(0, static_cast<uint16_t>(damage), 16);
    SpawnAttack(Owner(1), 1, 0);
    ASSERT_EQ(g_ShotHitInfo[0].damage, damage);
  }
}

TEST_F(AttackSpawnerTest, AttackFiveGrowsWithTheOwnersTimerAndMarkerTimersStayInRange) {
  struct Case {
    int16_t character;
    int32_t timer;
    uint16_t radius;
    uint16_t radiusAfter;
  };
  // Only characters 0 and 5 grow attack 5. Character 0's radius of 28 becomes 145 at timer 0 and
  // 59 at timer 280, and stays 28 at timer 380. Timers far outside play still give a radius inside
  // 16 bits: 0 for 9999 and 8888, and 65535 for -300000.
  const Case cases[] = {
      {0, 280, 28, 59},  {0, 380, 28, 28}, {0, 0, 28, 145},
      {5, 194, 32, 132}, {5, 394, 32, 32}, {1, 0, 42, 42},
      {0, 9999, 28, 0},  {5, 8888, 32, 0}, {0, -300000, 28, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " timer " << c.timer);
    g_Shots[0].state = 0;
    Table(0, 1, c.radius);
    BattleObject& owner = Owner(c.character);
    owner.timer = c.timer;
    SpawnAttack(owner, 5, 0);
    EXPECT_EQ(g_ShotHitInfo[0].hitRadius, c.radiusAfter);
  }
}

TEST_F(AttackSpawnerTest, AnOwnerWithNoFamilyPutsItsShotOnItselfStandingStill) {
  Table(0, 1, 16);
  BattleObject& owner = Owner(9);
  owner.x = 200.0f;
  owner.y = 150.0f;
  // A heading of -16 wraps to 240, and the stale speed of 9 in record 0 is cleared to 0.
  owner.heading = -16;
  g_Shots[0].speed = 9.0f;
  SpawnAttack(owner, 1, 0);
  const BattleObject& shot = g_Shots[0];
  EXPECT_EQ(shot.x, 200.0f);
  EXPECT_EQ(shot.y, 150.0f);
  EXPECT_EQ(shot.speed, 0.0f);
  EXPECT_EQ(shot.vx, 0.0f);
  EXPECT_EQ(shot.heading, 240);
  EXPECT_EQ(shot.knockAngle, 240);
}

TEST_F(AttackSpawnerTest, VelocityAndTrailComeFromHeadingAndSpeed) {
  struct Case {
    int32_t heading;
    int32_t wrapped;
  };
  // Headings wrap into 0 .. 255, so -64 becomes 192 and 300 becomes 44.
  const Case cases[] = {{0, 0}, {64, 64}, {128, 128}, {192, 192}, {32, 32}, {-64, 192}, {300, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    g_Shots[0].state = 0;
    Table(0, 1, 16);
    // Character 2's attack 2 flies straight along its owner's facing at 2.
    BattleObject owner = Owner(2);
    owner.x = 100.0f;
    owner.y = 200.0f;
    owner.heading = c.heading;
    SpawnAttack(owner, 2, 0);
    const BattleObject& shot = g_Shots[0];
    ASSERT_EQ(shot.speed, 2.0f);
    EXPECT_EQ(shot.heading, c.wrapped);
    EXPECT_EQ(shot.knockAngle, c.wrapped);
    // Velocity is speed × table / 256, held at exactly 0 along the axis that a quarter-turn
    // heading doesn't move on.
    const float vx = c.wrapped == 64 || c.wrapped == 192 ? 0.0f : g_CosTable[c.wrapped] / 256 * 2;
    const float vy = c.wrapped == 0 || c.wrapped == 128 ? 0.0f : g_SinTable[c.wrapped] / 256 * 2;
    EXPECT_EQ(shot.vx, vx);
    EXPECT_EQ(shot.vy, vy);
    // The first trail point sits 2.2 velocities behind the owner's position.
    EXPECT_EQ(shot.trailX[0], 100.0f - 2.2f * vx);
    EXPECT_EQ(shot.trailY[0], 200.0f - 2.2f * vy);
  }
}

TEST_F(AttackSpawnerTest, AVolleyTakesFreeRecordsInTurnAndStopsWhenThePoolIsFull) {
  struct Case {
    int32_t live;  // records 0 .. live - 1 in use beforehand
    int32_t made;
  };
  // Character 0's attack 3 is a fan of seven.
  const Case cases[] = {{0, 7}, {3, 7}, {250, 6}, {255, 1}, {256, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.live << " live");
    ResetBattle();
    StartFight(4);
    Table(0, 8, 16);
    for (int32_t i = 0; i < c.live; ++i) g_Shots[i].state = 1;
    SpawnAttack(Owner(0), 3, 0);
    EXPECT_EQ(LiveShots(), c.live + c.made);
    for (int32_t i = c.live; i < c.live + c.made; ++i) EXPECT_EQ(g_Shots[i].attackNumber, 3) << i;
  }
}

TEST_F(AttackSpawnerTest, CharacterFourLungesHitHarderAndTheFamiliarsShotsAreMarked) {
  struct Case {
    int32_t attack;
    float speed;
    int16_t drawClass;
    uint16_t damage;
    int16_t cooldown;
  };
  // Character 4's attack 5 adds 56 damage when its owner moves at 15.5 but not at 15.0, and attack
  // 4 adds none at 20. An owner whose drawClass is 9999 marks its shot with hitCooldown 1.
  const Case cases[] = {
      {5, 15.5f, 0, 30 + 56, 0}, {5, 15.0f, 0, 30, 0}, {4, 20.0f, 0, 30, 0}, {1, 0, 9999, 30, 1}};
  for (const Case& c : cases) {
    g_Shots[0].state = 0;
    Table(0, 30, 16);
    BattleObject owner = Owner(4);
    owner.speed = c.speed;
    owner.drawClass = c.drawClass;
    SpawnAttack(owner, c.attack, 0);
    EXPECT_EQ(g_ShotHitInfo[0].damage, c.damage) << c.attack;
    EXPECT_EQ(g_Shots[0].hitCooldown, c.cooldown) << c.attack;
  }
}

TEST_F(AttackSpawnerTest, AttacksAndSlotsOutsideTheTablesMakeNothing) {
  Table(0, 1, 16);
  // Attacks 0, 11 and -1, and slots -1 and 5, are refused, while attack 10 in slot 0 makes a shot.
  const int32_t refused[][2] = {{0, 0}, {11, 0}, {-1, 0}, {1, -1}, {1, 5}};
  for (const auto& r : refused) {
    SpawnAttack(Owner(0), r[0], r[1]);
    EXPECT_EQ(LiveShots(), 0) << "attack " << r[0] << " slot " << r[1];
  }
  SpawnAttack(Owner(0), 10, 0);
  EXPECT_EQ(LiveShots(), 1);
}

TEST_F(AttackSpawnerTest, AWalkersHeldShotRemembersWhichHazardFiredIt) {
  Table(4, 8, 30);
  BattleObject& walker = g_ArenaHazards[6];
  walker.characterId = OWNER_ID_ARENA_HAZARD;
  SpawnAttack(walker, 4, 4);
  // The shot's timer2 keeps the walker's index, 6, in g_ArenaHazards; a copy of the walker held
  // outside that array leaves timer2 at 0.
  EXPECT_EQ(g_Shots[0].timer2, 6);
  BattleObject copy = walker;
  SpawnAttack(copy, 4, 4);
  EXPECT_EQ(g_Shots[1].timer2, 0);
}

}  // namespace
