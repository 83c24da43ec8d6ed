/*
 * Sets up the shared state for the attack tests and wraps the spawner. Fresh resets the battle and
 * leaves every shot record free but holding stale marker values. Shooter and Hazard place a source
 * at (SOURCE_X, SOURCE_Y) with the untouched gap and push, and load a constant attack table for
 * its slot. Release calls SpawnAttack and reports the records that went from free to live.
 * CheckTable and GapsAfterEachShot are built on these three, and each of their cases starts from
 * Fresh.
 */
#include "battle/attack_release.h"

#include <gtest/gtest.h>

#include "battle/attack_spawner.h"
#include "core/attack_tables.h"

namespace {

// BattleObject{} gives state 0, so the record stays free. Position, speed, heading, hp and vz are
// filled with markers, so a field the spawn chain fails to set shows as -999, 99, 77, 9 or 5
// rather than as a plausible zero.
void MakeStale(BattleObject& record) {
  record = BattleObject{};
  record.x = record.y = -999.0f;
  record.speed = STALE_SPEED;
  record.heading = STALE_HEADING;
  record.hp = 9;
  record.vz = 5.0f;
}

}  // namespace

void AttackInitTest::SetUp() {
  BattleTest::SetUp();
  Fresh();
}

void AttackInitTest::Fresh() {
  ResetBattle();
  for (BattleObject& shot : g_Shots) MakeStale(shot);
  // Hit data is zeroed rather than marked stale, so a hit value the spawner leaves unwritten reads
  // as 0.
  for (ShotHitInfo& info : g_ShotHitInfo) info = ShotHitInfo{};
}

// Assigning BattleObject{} wipes whatever the slot's player held before, so no earlier case's
// timers or flags carry over.
BattleObject& AttackInitTest::Shooter(int16_t character, int32_t heading, int32_t slot) {
  BattleObject& p = g_Players[slot];
  p = BattleObject{};
  p.characterId = character;
  p.slot = static_cast<int16_t>(slot);
  p.x = SOURCE_X;
  p.y = SOURCE_Y;
  p.heading = heading;
  p.state = STATE_ATTACK_STANDING;
  p.timer2 = UNTOUCHED_GAP;
  p.vx = UNTOUCHED_PUSH;
  g_AttackTables[slot] = ConstantAttackTable(character);
  return p;
}

std::vector<int32_t> AttackInitTest::Release(BattleObject& source, int32_t attack, int32_t slot) {
  bool wasFree[SHOT_CAPACITY];
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) wasFree[i] = g_Shots[i].state == 0;
  SpawnAttack(source, attack, slot);
  // Records are taken first-free, so the order of the indices is the order
  // the shots were made in.
  std::vector<int32_t> made;
  // A record counts only if it was free beforehand and is live afterwards, so records already in
  // use are never reported.
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    if (wasFree[i] && g_Shots[i].state != 0) made.push_back(i);
  }
  return made;
}

BattleObject& AttackInitTest::Hazard() {
  BattleObject& h = g_ArenaHazards[0];
  h = BattleObject{};
  h.characterId = OWNER_ID_ARENA_HAZARD;
  h.slot = HAZARD_ATTACK_SLOT;
  h.x = SOURCE_X;
  h.y = SOURCE_Y;
  h.state = 1;
  h.timer2 = UNTOUCHED_GAP;
  h.vx = UNTOUCHED_PUSH;
  g_AttackTables[HAZARD_ATTACK_SLOT] = ConstantAttackTable(HAZARD_ATTACK_TABLE);
  return h;
}

void AttackInitTest::CheckTable(const std::vector<AttackExpect>& rows,
                                const std::function<BattleObject&()>& makeSource) {
  for (const AttackExpect& row : rows) {
    SCOPED_TRACE(testing::Message() << "attack " << row.attack);
    Fresh();
    BattleObject& source = makeSource();
    const std::vector<int32_t> made = Release(source, row.attack);
    // An ASSERT here returns from CheckTable, which ends the remaining rows as well as this one.
    ASSERT_EQ(made.size(), row.shots.size());
    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "shot " << i);
      const BattleObject& shot = g_Shots[made[i]];
      const ShotExpect& want = row.shots[i];
      EXPECT_NEAR(shot.x - SOURCE_X, want.dx, 1e-3f);
      EXPECT_NEAR(shot.y - SOURCE_Y, want.dy, 1e-3f);
      EXPECT_EQ(shot.heading, want.heading);
      EXPECT_FLOAT_EQ(shot.speed, want.speed);
    }
    EXPECT_EQ(source.timer2, row.gap);
    EXPECT_FLOAT_EQ(source.vx, row.push);
    EXPECT_EQ(g_ShotsFired[source.slot], static_cast<int32_t>(row.shots.size()));
  }
}

std::vector<int32_t> AttackInitTest::GapsAfterEachShot(
    const std::function<BattleObject&()>& makeSource, int32_t attack, int32_t count) {
  std::vector<int32_t> gaps;
  for (int32_t n = 1; n <= count; ++n) {
    Fresh();
    BattleObject& source = makeSource();
    // Records from n up are marked live, leaving only 0 .. n-1 free, so the release runs out after
    // exactly its nth shot; for n = 2 the gap read is the one left after the second shot.
    for (int32_t i = n; i < SHOT_CAPACITY; ++i) g_Shots[i].state = 1;
    EXPECT_EQ(Release(source, attack).size(), static_cast<size_t>(n)) << "with " << n << " free";
    gaps.push_back(source.timer2);
  }
  return gaps;
}
