// Turning one release of an attack into live shots.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The hit data of one shot, parallel to g_Shots (same index).
struct ShotHitInfo {
  uint16_t damage;
  uint16_t knockback;
  uint16_t hitRadius;  // hitRadius - 8 is the side of the block box and the edge margin
  uint16_t hitType;    // HitType; also the hit event handed to DispatchShotHit
  uint8_t drawOnTop;   // 1: drawn in the overlay part of the draw list
};

// How a shot ends at players, hazards, blocks and walls.
enum HitType : uint16_t {
  HIT_TYPE_SINGLE = 0,
  HIT_TYPE_BOUNCE = 1,
  HIT_TYPE_PIERCE_LATE = 2,
  HIT_TYPE_STREAM = 3,
  HIT_TYPE_BEAM = 4,
  HIT_TYPE_PIERCE = 5,
  HIT_TYPE_PIERCE_NO_MAP = 6,
};

extern ShotHitInfo g_ShotHitInfo[SHOT_CAPACITY];
// Per shot and player slot: 1 once that shot has hit that player; cleared
// when the record is taken again.
extern uint8_t g_ShotHitFlags[SHOT_CAPACITY][PLAYER_SLOTS];

// owner: whatever stands for the shooter (a player, a familiar, a shot, a
// hazard or a stand-in record); attackNumber 1..10 in the table of ownerSlot.
void SpawnAttack(BattleObject& owner, int32_t attackNumber, int32_t ownerSlot);

// The hit data and hit flags of every shot back to zero.
void ResetShotHitData();
