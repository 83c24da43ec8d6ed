// Shots placed by hand for the hit, block and geometry tests: a live record
// with its hit data, as the spawner would leave it, without the spawner.
#pragma once

#include <cstdint>

#include "battle/attack_spawner.h"
#include "core/battle_objects.h"

struct ShotSetup {
  int32_t slot = 0;
  int16_t character = 0;
  int32_t attack = 1;
  float x = 0.0f;
  float y = 0.0f;
  ShotHitInfo info = {10, 36, 16, HIT_TYPE_SINGLE, 0};
  int32_t age = 10;
  float speed = 4.0f;
  int32_t heading = 0;
};

// Fills record index as a live shot of the setup; its side (gauge) is its
// slot, or the slot's team in team battles.
BattleObject& PlaceShot(int32_t index, const ShotSetup& setup);
