// The hit step of a shot's update against the players and the arena
// hazards: damage, knock-back, score and statistics, hit reactions, the
// bomb's absorption, the hit event and the per-character follow-ups.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Called by UpdateShot after the shot has moved, only while its z > -12.
// True when the shot hit a player or a hazard: the shot's update ends there,
// with no block step, no screen-edge rule and no age step.
bool HitTestShot(BattleObject& shot, int32_t shotIndex);

// A weakened player who has gathered enough items for the next spell item:
// hp below 260 and item points above the threshold of its special level.
bool QualifiesForSpellItem(int32_t slot);

// The owner of a character-8 lunge bounces off what it struck into the
// charge state; false when it is knocked out and stays as it is.
bool HopIntoCharge(BattleObject& owner, int32_t slot);
