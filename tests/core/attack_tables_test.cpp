/*
 * Checks how BuildAttackTables fills g_AttackTables from ConstantAttackTable. Each of the first
 * g_PlayerCount slots, up to four, gets its player's character table, and HAZARD_ATTACK_SLOT gets
 * table 12. Slots past the count keep what they held, and ids outside the roster get an empty
 * table. Further tests pin which constant tables are shared or empty, how many attacks each holds,
 * and the values of every row. Known rows are compared field by field, and every row is compared
 * through a digest.
 */
#include "core/attack_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/battle_objects.h"
#include "core/selection_state.h"

namespace {

// Compares all eleven fields one by one, so padding bytes never affect the result.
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

// A row counts as present when any field differs from a value-initialised AttackSpec. A real row
// with every field zero would read as absent.
bool Exists(const AttackSpec& entry) {
  return !SameEntry(entry, AttackSpec{});
}

// FNV-1a over the row's eleven fields in order, each as four bytes: any
// changed or swapped value changes it.
uint32_t RowDigest(const AttackSpec& a) {
  // hitType is cast so that every field enters the array as a uint32_t of four bytes.
  const uint32_t fields[] = {
      a.duration,  a.releaseFrame, a.recovery, a.moveLock,  static_cast<uint32_t>(a.hitType),
      a.drawOnTop, a.useLimit,     a.damage,   a.knockback, a.gaugeCost,
      a.hitRadius};
  // The 32-bit FNV offset basis; each byte is then mixed in with the 32-bit FNV prime.
  uint32_t hash = 2166136261u;
  for (const uint32_t field : fields) {
    // Takes the bytes low byte first, so the digest doesn't depend on the machine's byte order.
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (field >> shift) & 0xFF;
      hash *= 16777619u;
    }
  }
  return hash;
}

std::string RowText(const AttackSpec& a) {
  std::ostringstream text;
  // moveLock and drawOnTop go through int{} so single-byte fields print as numbers, not as
  // characters.
  text << "{" << a.duration << ", " << a.releaseFrame << ", " << a.recovery << ", "
       << int{a.moveLock} << ", " << a.hitType << ", " << int{a.drawOnTop} << ", " << a.useLimit
       << ", " << a.damage << ", " << a.knockback << ", " << a.gaugeCost << ", " << a.hitRadius
       << "}";
  return text.str();
}

TEST(AttackTables, CopiesEachPlayersTableAndTheHazardsAndLeavesSlotsOutOfPlay) {
  // The first build fills all four slots with table 8. The second build covers only two players,
  // so slots 2 and 3 show whether it leaves slots past the count alone.
  g_PlayerCount = 4;
  for (int i = 0; i < 4; ++i) g_Players[i].characterId = 8;
  BuildAttackTables();

  g_PlayerCount = 2;
  g_Players[0].characterId = 0;
  g_Players[1].characterId = 2;
  BuildAttackTables();

  EXPECT_TRUE(SameTable(g_AttackTables[0], ConstantAttackTable(0)));
  EXPECT_TRUE(SameTable(g_AttackTables[1], ConstantAttackTable(2)));
  // Slots 2 and 3 still hold table 8 from the first build, so slots past the count are not
  // cleared.
  EXPECT_TRUE(SameTable(g_AttackTables[2], ConstantAttackTable(8)));
  EXPECT_TRUE(SameTable(g_AttackTables[3], ConstantAttackTable(8)));
  EXPECT_TRUE(SameTable(g_AttackTables[HAZARD_ATTACK_SLOT], ConstantAttackTable(12)));
}

TEST(AttackTables, AnIdOutsideTheRosterGetsNoAttacks) {
  // 12 is the hazard's table number, but as a player's character id it still gets no attacks, like
  // -1 and 300.
  g_PlayerCount = 3;
  g_Players[0].characterId = -1;
  g_Players[1].characterId = 12;
  g_Players[2].characterId = 300;
  BuildAttackTables();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(SameTable(g_AttackTables[i], CharacterAttackTable{})) << "slot " << i;
}

TEST(AttackTables, APlayerCountOutOfRangeTouchesOnlyTheFourSlots) {
  // A count of 9 still copies only the four player slots.
  g_PlayerCount = 9;
  for (int i = 0; i < 4; ++i) g_Players[i].characterId = static_cast<int16_t>(i);
  BuildAttackTables();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameTable(g_AttackTables[i], ConstantAttackTable(i)));
  // With a negative count no player slot is copied, yet the hazard slot is still filled.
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
    // Since present exactly matches n < attacks, each table's attacks run without gaps from attack
    // 1, and every later row is empty.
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
  // Attack numbers in the cases count from 1, so the row index is attack - 1.
  for (const auto& c : cases)
    EXPECT_TRUE(SameEntry(ConstantAttackTable(c.table).attacks[c.attack - 1], c.entry))
        << "table " << c.table << " attack " << c.attack;
}

// Every row of every table pinned by its digest, so a changed value names
// its table and attack without waiting for the replays. Tables 6, 7 and 9
// are pinned to 5 and 0 above, and 11 is empty.
TEST(AttackTables, EveryRowKeepsItsDigest) {
  const struct {
    int table;
    const char* owner;
    std::vector<uint32_t> rows;  // attack 1 first
  } cases[] = {
      {0,
       "character 0",
       {0xA26A2245, 0x7289CDCF, 0x506A32CF, 0x8E560BC1, 0x73E66A17, 0x7D5F2A3D, 0x1D47D540,
        0x8CDABCC0}},
      {1,
       "character 1",
       {0xE4CE3810, 0xDFFFF517, 0xD688A93A, 0xFB2EB55F, 0xABAE889F, 0xBEA4A7AF, 0x5CBA4E2B,
        0xCA0BEEE6}},
      {2,
       "character 2",
       {0xA4827EC8, 0x92550947, 0x324517EB, 0xE42B97BD, 0x1872D5D9, 0xBE19E23A, 0x7FB81233,
        0x71B565BD, 0x30F77D0B}},
      {3, "character 3", {0x6615F982, 0x924733AC, 0xF02F2ABB, 0x9B695B9E, 0xFDE7F81F, 0x7937E3D3}},
      {4,
       "character 4",
       {0x7B0E0A16, 0xBB75D2F8, 0xF7FD63DE, 0xB9FF3348, 0x49FA212D, 0x1684CC09, 0xBDC6C8C9,
        0x07842F54}},
      {5,
       "characters 5-7",
       {0x2B6459EA, 0x89139542, 0x1450B551, 0xC21952A0, 0x1D71986A, 0x1B0F9AE8, 0x7AEEFD24,
        0x2405F93C}},
      {8,
       "character 8",
       {0x210B41E3, 0xC5C26705, 0x2355152B, 0x337BD9BD, 0xB98A171D, 0xEB411238, 0xEE97B82E,
        0xB42A1542, 0x25C196BA, 0xBA0D8A6A}},
      {10,
       "character 10",
       {0x9911F90B, 0x79C40425, 0xA7FC947A, 0x577F8D51, 0x73E66A17, 0x7D5F2A3D, 0x1D47D540,
        0x8CDABCC0, 0x14360515, 0x1D47D540}},
      {12,
       "the arena hazard",
       {0xF8F9C56D, 0x51D009AE, 0x507F5BE8, 0xCC0B23D4, 0x27437C32, 0xD5214AE9, 0x5BC6DDCC,
        0x1406A6E1}},
  };
  for (const auto& c : cases) {
    // Only as many rows as each list holds are digested. Rows past that are covered by the
    // empty-row check in NumberOfAttacksPerTable.
    for (size_t n = 0; n < c.rows.size(); ++n) {
      const AttackSpec& row = ConstantAttackTable(c.table).attacks[n];
      // The message prints the row's current values through RowText, so a failure shows both where
      // the change is and what it now reads.
      EXPECT_EQ(RowDigest(row), c.rows[n]) << c.owner << " (table " << c.table << "), attack "
                                           << n + 1 << " changed; it now reads " << RowText(row);
    }
  }
}

}  // namespace
