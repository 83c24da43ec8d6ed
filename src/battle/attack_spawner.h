// Turning one release of an attack into live shots.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// The hit data of one shot, parallel to g_Shots (same index).
struct ShotHitInfo {
  uint16_t damage;
  uint16_t knockback;
  uint16_t hitRadius;
  uint16_t hitType;
  uint8_t drawOnTop;  // 1: drawn in the overlay part of the draw list
};

extern ShotHitInfo g_ShotHitInfo[SHOT_CAPACITY];

// owner: whatever stands for the shooter (a player, a familiar, a shot, a
// hazard or a stand-in record); attackNumber 1..10 in the table of ownerSlot.
void SpawnAttack(BattleObject& owner, int32_t attackNumber, int32_t ownerSlot);
