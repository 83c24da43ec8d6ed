#include "battle/attack_release.h"

#include <gtest/gtest.h>

#include "battle/attack_initialisers.h"
#include "battle/attack_spawner.h"
#include "shell/angles.h"
#include "shell/attack_tables.h"

namespace {

void MakeStale(BattleObject& record) {
  record = BattleObject{};
  record.x = record.y = -999.0f;
  record.speed = STALE_SPEED;
  record.heading = STALE_HEADING;
  record.hp = 9;
  record.vz = 5.0f;
}

int32_t FirstFree() {
  for (int32_t i = 0; i < SHOT_CAPACITY; ++i) {
    if (g_Shots[i].state == 0) return i;
  }
  return -1;
}

// The fields the spawner fills before it calls the initialiser.
BattleObject& TakeShot(int32_t index, const BattleObject& source, int32_t attack, int32_t slot) {
  BattleObject& shot = g_Shots[index];
  shot.characterId = source.characterId;
  shot.attackNumber = attack;
  shot.state = 1;
  shot.hitCooldown = 0;
  shot.knockdownMeter = static_cast<float>(index);
  shot.slot = static_cast<int16_t>(slot);
  shot.gauge = static_cast<float>(slot);
  shot.timer = 0;
  shot.timer2 = 0;
  shot.z = 0.0f;
  const AttackSpec& entry = g_AttackTables[slot].attacks[attack - 1];
  g_ShotHitInfo[index] = ShotHitInfo{entry.damage, entry.knockback, entry.hitRadius,
                                     static_cast<uint16_t>(entry.hitType), entry.drawOnTop};
  return shot;
}

}  // namespace

Initialiser InitialiserFor(int32_t characterId) {
  switch (characterId) {
    case 0:
      return InitAttackForChar0;
    case 1:
    case 6:
    case 7:
      return InitAttackForChar1;
    case 2:
      return InitAttackForChar2;
    case 3:
      return InitAttackForChar3;
    case 4:
      return InitAttackForChar4;
    case 5:
      return InitAttackForChar5;
    case 8:
      return InitAttackForChar8;
    case 10:
      return InitAttackForChar10;
    case OWNER_ID_ARENA_HAZARD:
      return InitAttackForArenaHazard;
  }
  return nullptr;
}

void AttackInitTest::SetUp() {
  BattleTest::SetUp();
  Fresh();
}

void AttackInitTest::Fresh() {
  ResetBattle();
  for (BattleObject& shot : g_Shots) MakeStale(shot);
  for (ShotHitInfo& info : g_ShotHitInfo) info = ShotHitInfo{};
  gapsAfterEachShot.clear();
}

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
  const Initialiser init = InitialiserFor(source.characterId);
  std::vector<int32_t> made;
  int32_t remaining = 0;
  do {
    const int32_t index = FirstFree();
    if (index < 0 || init == nullptr) break;
    remaining = init(source, TakeShot(index, source, attack, slot), remaining);
    made.push_back(index);
    gapsAfterEachShot.push_back(source.timer2);
  } while (remaining > 0);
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
