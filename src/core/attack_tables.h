// Every attack as one constant record; each player's character table is
// copied into its slot of g_AttackTables by every resource load, the arena
// hazard's into slot 4.
#pragma once

#include <cstdint>

constexpr int ATTACKS_PER_CHARACTER = 10;
constexpr int ATTACK_TABLE_SLOTS = 5;
constexpr int CONSTANT_ATTACK_TABLES = 13;
constexpr int HAZARD_ATTACK_TABLE = 12;

struct AttackSpec {
  uint16_t duration;
  uint16_t releaseFrame;
  uint16_t recovery;
  uint8_t moveLock;
  int32_t hitType;
  uint8_t drawOnTop;
  uint16_t useLimit;
  uint16_t damage;
  uint16_t knockback;
  uint16_t gaugeCost;
  uint16_t hitRadius;
};

struct CharacterAttackTable {
  AttackSpec attacks[ATTACKS_PER_CHARACTER];  // attack number n is entry n - 1
};

extern CharacterAttackTable g_AttackTables[ATTACK_TABLE_SLOTS];

// Copies each player's character table into its slot and the hazard's into
// slot 4.
void BuildAttackTables();

// One of the thirteen constant tables: 0-10 by character id, 11 empty, 12
// the arena hazard. Any other number gives the empty table.
const CharacterAttackTable& ConstantAttackTable(int32_t table);
