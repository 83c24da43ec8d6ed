// One battle update of one live shot: its motion, its hits, its edges.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

void UpdateShot(BattleObject& shot, int32_t shotIndex);
