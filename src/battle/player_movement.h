// Steering a fighter from its input counters: walking, facing, and the
// triggers of skills, spell cards and the power-up.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The bounds a player is kept within on the arena.
constexpr float ARENA_LEFT = 28.0f;
constexpr float ARENA_RIGHT = 612.0f;
constexpr float ARENA_TOP = 36.0f;
constexpr float ARENA_BOTTOM = 440.0f;

// Eases a velocity toward a target: v = (b x v + c x target) / (b + c).
void BlendVelocity(float& vx, float& vy, float targetX, float targetY, int32_t b, int32_t c);
void UpdatePlayerMovement(BattleObject& player, int32_t slot);
// The heading the slot's four direction counters ask for; false when they
// give none (nothing held, or both of a pair).
bool SteeringHeading(int32_t slot, int32_t& heading);
