// One battle update of one live shot: its motion, its hits, its edges.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

void UpdateShot(BattleObject& shot, int32_t shotIndex);
