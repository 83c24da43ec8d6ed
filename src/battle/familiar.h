// The familiar that follows character 4 and is launched by its attack 3.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

void UpdateFamiliarFollow(BattleObject& familiar, int32_t slot);
void UpdateFamiliarLaunch(BattleObject& familiar, int32_t slot);
