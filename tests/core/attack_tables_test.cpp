#include "core/attack_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/battle_objects.h"
#include "core/selection_state.h"

namespace {

bool SameEntry(const AttackSpec& a, const AttackSpec& b) {
  return a.duration == b.duration && a.releaseFrame == b.releaseFrame && a.recovery == b.recovery &&
         a.moveLock == b.moveLock && a.hitType == b.hitType && a.drawOnTop == b.drawOnTop &&
         a.useLimit == b.useLimit && a.damage == b.damage && a.knockback == b.knockback &&
         a.gaugeCost == b.gaugeCost && a.hitRadius == b.hitRadius;
}

bool SameTable(const CharacterAttackTable& a, const CharacterAttackTable& b) {
  for (int n = 0; n < ATTACKS_PER_CHARACTER; ++n)
    if (!SameEntry(a.attacks[n], b.attacks[n])) return false;
  return true;
}

bool Exists(const AttackSpec& entry) {
  return !SameEntry(entry, AttackSpec{});
}

TEST(AttackTables, CopiesEachPlayersTableAndTheHazardsAndLeavesSlotsOutOfPlay) {
  g_PlayerCount = 4;
  for (int i = 0; i < 4; ++i) g_Players[i].characterId = 8;
  BuildAttackTables();

  g_PlayerCount = 2;
  g_Players[0].characterId = 0;
  g_Players[1].characterId = 2;
  BuildAttackTables();

  EXPECT_TRUE(SameTable(g_AttackTables[0], ConstantAttackTable(0)));
  EXPECT_TRUE(SameTable(g_AttackTables[1], ConstantAttackTable(2)));
  EXPECT_TRUE(SameTable(g_AttackTables[2], ConstantAttackTable(8)));
  EXPECT_TRUE(SameTable(g_AttackTables[3], ConstantAttackTable(8)));
  EXPECT_TRUE(SameTable(g_AttackTables[HAZARD_ATTACK_SLOT], ConstantAttackTable(12)));
}

TEST(AttackTables, AnIdOutsideTheRosterGetsNoAttacks) {
  g_PlayerCount = 3;
  g_Players[0].characterId = -1;
  g_Players[1].characterId = 12;
  g_Players[2].characterId = 300;
  BuildAttackTables();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(SameTable(g_AttackTables[i], CharacterAttackTable{})) << "slot " << i;
}

TEST(AttackTables, APlayerCountOutOfRangeTouchesOnlyTheFourSlots) {
  g_PlayerCount = 9;
  for (int i = 0; i < 4; ++i) g_Players[i].characterId = static_cast<int16_t>(i);
  BuildAttackTables();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameTable(g_AttackTables[i], ConstantAttackTable(i)));
  g_PlayerCount = -3;
  BuildAttackTables();
  EXPECT_TRUE(SameTable(g_AttackTables[HAZARD_ATTACK_SLOT], ConstantAttackTable(12)));
}

TEST(AttackTables, SharedAndVariantTables) {
  EXPECT_TRUE(SameTable(ConstantAttackTable(5), ConstantAttackTable(6)));
  EXPECT_TRUE(SameTable(ConstantAttackTable(5), ConstantAttackTable(7)));
  EXPECT_TRUE(SameTable(ConstantAttackTable(11), CharacterAttackTable{}));
  // Character 9 is character 0 with a quicker attack 4.
  for (int n = 0; n < ATTACKS_PER_CHARACTER; ++n) {
    AttackSpec expected = ConstantAttackTable(0).attacks[n];
    if (n == 3) {
      expected.duration = 80;
      expected.releaseFrame = 60;
    }
    EXPECT_TRUE(SameEntry(ConstantAttackTable(9).attacks[n], expected)) << "attack " << n + 1;
  }
  EXPECT_EQ(ConstantAttackTable(0).attacks[3].duration, 90);
  EXPECT_EQ(ConstantAttackTable(0).attacks[3].releaseFrame, 70);
}

TEST(AttackTables, NumberOfAttacksPerTable) {
  const struct {
    int table;
    int attacks;
  } cases[] = {{0, 8},  {1, 8}, {2, 9},   {3, 6},  {4, 8}, {5, 8},
               {8, 10}, {9, 8}, {10, 10}, {11, 0}, {12, 8}};
  for (const auto& c : cases) {
    const CharacterAttackTable& table = ConstantAttackTable(c.table);
    for (int n = 0; n < ATTACKS_PER_CHARACTER; ++n)
      EXPECT_EQ(Exists(table.attacks[n]), n < c.attacks)
          << "table " << c.table << " attack " << n + 1;
  }
}

// One row of every table, field by field, against the published values.
TEST(AttackTables, KnownRows) {
  const struct {
    int table;
    int attack;
    AttackSpec entry;
  } cases[] = {
      {0, 8, {72, 58, 48, 1, 2, 1, 1, 108, 108, 64, 132}},
      {1, 6, {16, 12, 16, 0, 6, 0, 1, 88, 88, 1, 128}},
      {2, 9, {16, 12, 0, 0, 2, 1, 5, 24, 16, 0, 28}},
      {3, 4, {40, 24, 42, 0, 0, 0, 1, 24, 28, 150, 18}},
      {4, 5, {16, 12, 16, 0, 6, 1, 5, 92, 99, 1, 40}},
      {7, 8, {64, 20, 108, 1, 6, 1, 1, 46, 64, 200, 32}},
      {8, 8, {64, 20, 108, 1, 6, 1, 1, 0, 24, 0, 32}},
      {8, 10, {64, 20, 108, 1, 6, 1, 1, 32, 16, 0, 32}},
      {10, 3, {78, 30, 42, 1, 4, 0, 36, 5, 3, 2, 32}},
      {12, 2, {16, 12, 0, 0, 4, 1, 5, 24, 55, 0, 72}},
      {12, 3, {46, 28, 20, 0, 6, 0, 1, 26, 36, 0, 18}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameEntry(ConstantAttackTable(c.table).attacks[c.attack - 1], c.entry))
        << "table " << c.table << " attack " << c.attack;
}

}  // namespace
