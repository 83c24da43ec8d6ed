// The fighters' attack animations and the cells of their sheets.
#pragma once

#include <cstdint>

#include "battle/battle_objects.h"

// Run once when an attack starts: picks the attack's animation variant and,
// for some attacks, starts a hop or launches the familiar.
void SelectAttackAnimation(BattleObject& player, int32_t attackNumber);
