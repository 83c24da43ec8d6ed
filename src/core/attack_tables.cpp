/*
 * Holds every character's attacks as constant tables and copies the tables in play into
 * g_AttackTables. ConstantAttackTable maps a table number to its record and gives the empty table
 * for any number outside 0-12. BuildAttackTables fills one slot per player in play from that
 * player's characterId, then fills slot 4 with the arena hazard's table. Player slots past
 * PlayersInPlay() are not written, so they keep whatever they held before.
 */
#include "core/attack_tables.h"

#include "core/battle_objects.h"
#include "core/selection_state.h"

// Slots 0-3 line up with g_Players; slot 4 is HAZARD_ATTACK_SLOT. Each slot is a copy made by
// struct assignment, so editing a slot leaves the constant tables unchanged.
CharacterAttackTable g_AttackTables[ATTACK_TABLE_SLOTS];

namespace {

// Columns: duration, release frame, recovery, move lock, hit type, draw on
// top, use limit, damage, knock-back, gauge cost, hit radius. Attacks left
// out are all zero: the character has no such attack.
constexpr CharacterAttackTable kCharacter0 = {{
    {28, 22, 28, 1, 0, 0, 7, 6, 3, 21, 16},
    {50, 36, 32, 1, 0, 0, 1, 24, 36, 128, 32},
    {50, 30, 24, 1, 0, 0, 1, 8, 6, 96, 16},
    {90, 70, 48, 1, 0, 1, 1, 40, 49, 160, 32},
    {16, 12, 16, 0, 2, 1, 1, 1, 0, 1, 28},
    {16, 12, 16, 0, 0, 0, 5, 144, 64, 1, 32},
    {72, 58, 48, 1, 2, 1, 1, 12, 16, 64, 24},
    {72, 58, 48, 1, 2, 1, 1, 108, 108, 64, 132},
}};

// Eight rows, so attack numbers 9 and 10 read as all zero for this character.
constexpr CharacterAttackTable kCharacter1 = {{
    {24, 12, 20, 0, 0, 0, 7, 3, 1, 16, 16},
    {32, 18, 32, 1, 0, 0, 3, 10, 16, 64, 24},
    {42, 28, 24, 1, 0, 0, 7, 10, 5, 30, 22},
    {46, 26, 38, 1, 0, 0, 1, 16, 24, 160, 32},
    {16, 12, 16, 0, 0, 1, 5, 8, 1, 1, 42},
    {16, 12, 16, 0, 6, 0, 1, 88, 88, 1, 128},
    {16, 12, 0, 0, 4, 0, 1, 8, 36, 0, 43},
    {16, 12, 0, 0, 2, 1, 5, 30, 23, 0, 64},
}};

// Nine rows: attack 9 exists only for characters 2, 8 and 10, and this character has no attack 10.
constexpr CharacterAttackTable kCharacter2 = {{
    {30, 16, 20, 1, 3, 0, 30, 1, 1, 3, 24},
    {38, 28, 24, 1, 0, 0, 2, 12, 3, 108, 32},
    {46, 26, 48, 1, 3, 0, 40, 2, 2, 4, 36},
    {58, 42, 38, 1, 0, 0, 1, 20, 4, 186, 36},
    {16, 12, 16, 0, 4, 0, 99, 2, 1, 4, 64},
    {16, 12, 16, 0, 0, 0, 1, 64, 24, 0, 42},
    {16, 12, 0, 0, 2, 1, 5, 16, 36, 0, 56},
    {16, 12, 0, 0, 2, 1, 5, 32, 42, 0, 72},
    {16, 12, 0, 0, 2, 1, 5, 24, 16, 0, 28},
}};

// Only six rows, so attacks 7 to 10 are all zero; every row here has hit radius 18.
constexpr CharacterAttackTable kCharacter3 = {{
    {26, 16, 24, 1, 1, 0, 3, 8, 2, 30, 18},
    {28, 18, 32, 1, 0, 0, 2, 18, 20, 128, 18},
    {64, 36, 40, 1, 1, 0, 5, 4, 9, 40, 18},
    {40, 24, 42, 0, 0, 0, 1, 24, 28, 150, 18},
    {16, 12, 16, 0, 4, 1, 99, 4, 2, 4, 18},
    {16, 12, 16, 0, 0, 0, 5, 28, 16, 1, 18},
}};

// Most rows use hit type 5; attack 5 has damage 92 and knock-back 99.
constexpr CharacterAttackTable kCharacter4 = {{
    {24, 16, 24, 1, 0, 0, 5, 5, 2, 16, 16},
    {50, 36, 32, 1, 5, 0, 1, 36, 42, 128, 48},
    {60, 36, 40, 1, 0, 0, 5, 4, 3, 40, 16},
    {72, 44, 48, 1, 5, 0, 1, 20, 0, 96, 24},
    {16, 12, 16, 0, 6, 1, 5, 92, 99, 1, 40},
    {16, 12, 16, 0, 5, 0, 5, 5, 0, 1, 84},
    {72, 58, 48, 1, 5, 1, 1, 48, 64, 64, 42},
    {72, 58, 48, 1, 5, 1, 1, 48, 51, 64, 84},
}};

// Characters 5, 6 and 7 share one set of attacks.
constexpr CharacterAttackTable kCharacters5To7 = {{
    {36, 16, 32, 1, 0, 0, 8, 6, 6, 16, 18},
    {18, 18, 64, 1, 6, 1, 1, 32, 48, 0, 48},
    {54, 24, 48, 1, 0, 0, 1, 7, 7, 168, 18},
    {20, 20, 108, 1, 6, 1, 1, 46, 64, 0, 32},
    {16, 12, 16, 0, 6, 0, 99, 2, 0, 4, 32},
    {16, 12, 16, 0, 6, 0, 1, 108, 99, 1, 24},
    {54, 18, 64, 1, 6, 1, 1, 32, 36, 150, 48},
    {64, 20, 108, 1, 6, 1, 1, 46, 64, 200, 32},
}};

// All ten rows are filled, so attacks 1 to 10 all exist for this character.
constexpr CharacterAttackTable kCharacter8 = {{
    {44, 28, 36, 1, 0, 0, 1, 32, 56, 150, 28},
    {66, 40, 72, 1, 5, 1, 1, 48, 68, 130, 32},
    {64, 34, 48, 1, 0, 0, 1, 20, 16, 160, 24},
    {90, 52, 81, 1, 0, 1, 1, 52, 72, 170, 32},
    {16, 12, 16, 0, 4, 1, 99, 4, 2, 8, 60},
    {16, 12, 16, 0, 4, 0, 1, 3, 2, 1, 20},
    {54, 18, 64, 1, 6, 1, 1, 24, 36, 0, 20},
    {64, 20, 108, 1, 6, 1, 1, 0, 24, 0, 32},
    {64, 20, 108, 1, 6, 1, 1, 3, 3, 0, 16},
    {64, 20, 108, 1, 6, 1, 1, 32, 16, 0, 32},
}};

// Character 0's attacks with a quicker attack 4.
constexpr CharacterAttackTable kCharacter9 = {{
    {28, 22, 28, 1, 0, 0, 7, 6, 3, 21, 16},
    {50, 36, 32, 1, 0, 0, 1, 24, 36, 128, 32},
    {50, 30, 24, 1, 0, 0, 1, 8, 6, 96, 16},
    {80, 60, 48, 1, 0, 1, 1, 40, 49, 160, 32},
    {16, 12, 16, 0, 2, 1, 1, 1, 0, 1, 28},
    {16, 12, 16, 0, 0, 0, 5, 144, 64, 1, 32},
    {72, 58, 48, 1, 2, 1, 1, 12, 16, 64, 24},
    {72, 58, 48, 1, 2, 1, 1, 108, 108, 64, 132},
}};

// Attacks 4 to 8 equal character 9's, and attack 10 repeats attack 7 exactly; only attacks 1 to 3
// and 9 are its own.
constexpr CharacterAttackTable kCharacter10 = {{
    {64, 36, 36, 1, 3, 0, 7, 22, 24, 21, 32},
    {60, 36, 32, 1, 0, 0, 1, 24, 36, 128, 36},
    {78, 30, 42, 1, 4, 0, 36, 5, 3, 2, 32},
    {80, 60, 48, 1, 0, 1, 1, 40, 49, 160, 32},
    {16, 12, 16, 0, 2, 1, 1, 1, 0, 1, 28},
    {16, 12, 16, 0, 0, 0, 5, 144, 64, 1, 32},
    {72, 58, 48, 1, 2, 1, 1, 12, 16, 64, 24},
    {72, 58, 48, 1, 2, 1, 1, 108, 108, 64, 132},
    {72, 58, 48, 1, 0, 1, 1, 48, 40, 1, 42},
    {72, 58, 48, 1, 2, 1, 1, 12, 16, 64, 24},
}};

// Table 11, and the fallback both for out-of-range table numbers and for players whose character
// id is 12 or more.
constexpr CharacterAttackTable kNoAttacks = {};

// Every row has move lock 0, and all but attacks 5 and 6 cost no gauge.
constexpr CharacterAttackTable kArenaHazard = {{
    {16, 12, 0, 0, 2, 1, 5, 48, 42, 0, 72},
    {16, 12, 0, 0, 4, 1, 5, 24, 55, 0, 72},
    {46, 28, 20, 0, 6, 0, 1, 26, 36, 0, 18},
    {42, 26, 28, 0, 6, 0, 1, 8, 12, 0, 30},
    {16, 12, 16, 0, 0, 1, 5, 5, 1, 1, 42},
    {16, 12, 16, 0, 0, 0, 5, 5, 1, 1, 16},
    {16, 12, 0, 0, 0, 0, 5, 2, 2, 0, 16},
    {16, 12, 0, 0, 2, 1, 5, 25, 23, 0, 64},
}};

// Tables 0-10 by character id, 11 empty, 12 the arena hazard.
constexpr const CharacterAttackTable* kConstantTables[CONSTANT_ATTACK_TABLES] = {
    &kCharacter0,     &kCharacter1,     &kCharacter2,     &kCharacter3, &kCharacter4,
    &kCharacters5To7, &kCharacters5To7, &kCharacters5To7, &kCharacter8, &kCharacter9,
    &kCharacter10,    &kNoAttacks,      &kArenaHazard,
};

}  // namespace

// The result refers to a namespace-scope constexpr table with static storage, so the reference
// stays valid for the program's whole run.
const CharacterAttackTable& ConstantAttackTable(int32_t table) {
  // A character id from outside the roster gets no attacks rather than a
  // read past the tables.
  if (table < 0 || table >= CONSTANT_ATTACK_TABLES) return kNoAttacks;
  return *kConstantTables[table];
}

// Reads g_Players[i].characterId, so it has to run after the players' character ids are set.
// Example: id 7 gets the shared 5-7 table, id 12 gets kNoAttacks rather than the hazard's table,
// and a negative id falls through to ConstantAttackTable's range check and also gets kNoAttacks.
void BuildAttackTables() {
  for (int32_t i = 0; i < PlayersInPlay(); ++i) {
    const int32_t id = g_Players[i].characterId;
    // The hazard's table is never a player's.
    g_AttackTables[i] = id < HAZARD_ATTACK_TABLE ? ConstantAttackTable(id) : kNoAttacks;
  }
  // Written after the loop, so slot 4 ends holding the hazard's table.
  g_AttackTables[HAZARD_ATTACK_SLOT] = ConstantAttackTable(HAZARD_ATTACK_TABLE);
}
