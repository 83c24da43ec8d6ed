// The attack-animation variant chosen when an attack starts, with the hops
// and the familiar launch that go with some attacks. The drawing reads the
// variant to pick a fighter's cells.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Stores the attack's animation variant in g_AttackAnimVariant and starts the
// hops and the familiar launch that go with some attacks.
void SelectAttackAnimation(BattleObject& player, int32_t attackNumber);
