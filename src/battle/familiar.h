// The familiar that follows character 4 and is launched by its attack 3.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The familiar's drawClass between updates: it marks the record as the
// familiar, so the spawner flags the shots fired with it as owner. The draw
// list writes its own class there on drawn frames; each update restores it.
constexpr int16_t FAMILIAR_MARK = 9999;

void UpdateFamiliarFollow(BattleObject& familiar, int32_t slot);
void UpdateFamiliarLaunch(BattleObject& familiar, int32_t slot);
