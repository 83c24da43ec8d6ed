// Turning one release of an attack into live shots.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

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

// The hit data of one shot record, same index as g_Shots.
struct ShotHitInfo {
  uint16_t damage;
  uint16_t knockback;
  uint16_t hitRadius;
  uint16_t hitType;
  uint8_t drawOnTop;
};

extern ShotHitInfo g_ShotHitInfo[SHOT_CAPACITY];
// Per shot and player slot: 1 once the shot has hit that player.
extern uint8_t g_ShotHitFlags[SHOT_CAPACITY][PLAYER_SLOTS];

// owner: whatever stands for the shooter (a player, a familiar, a shot, a
// hazard or a stand-in record); attackNumber 1..10 in the table of ownerSlot.
void SpawnAttack(BattleObject& owner, int32_t attackNumber, int32_t ownerSlot);
