// The reactions to a hit: the slide and the knockdown.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

void UpdateHitSlide(BattleObject& player, int32_t slot);
void UpdateKnockdown(BattleObject& player, int32_t slot);
