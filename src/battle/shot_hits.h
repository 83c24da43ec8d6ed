// The hit step of a shot's update against the players and the arena
// hazards: damage, knock-back, score and statistics, hit reactions, the
// bomb's absorption, the hit event and the per-character follow-ups.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// Called by UpdateShot after the shot has moved, only while its z > -12.
// True when the shot hit a player or a hazard: its update ends there, with
// no block step, no screen-edge rule and no age step.
bool HitTestShot(BattleObject& shot, int32_t shotIndex);
