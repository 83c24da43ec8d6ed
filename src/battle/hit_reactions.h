// The reactions to a hit: the slide and the knockdown.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The state timer a hit slide starts from.
constexpr int32_t HIT_SLIDE_FRAMES = 16;

void UpdateHitSlide(BattleObject& player, int32_t slot);
void UpdateKnockdown(BattleObject& player, int32_t slot);
