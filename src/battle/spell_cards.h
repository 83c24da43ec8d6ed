// Spending spell stock: the spell-card start and the power-up mode.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// The state timer on the first update of a spell card (the script then sets
// the card's length) and on the update a power-up starts.
constexpr int32_t SPELL_CARD_START_TIMER = 9999;
constexpr int32_t POWER_UP_START_TIMER = 8888;
// The declaration bar of every card and of the power-up starts here.
constexpr int32_t SPELL_BAR_FULL = 10000;
constexpr int32_t DECLARATION_FREEZE_FRAMES = 60;

// Variant 1 is the card chosen with game button 4 held. A refused start
// changes nothing.
void StartSpellCard(BattleObject& player, int32_t slot, int32_t variant);
void StartPowerUpMode(BattleObject& player, int32_t slot);
// One battle update of a running power-up.
void UpdatePowerUpMode(BattleObject& player, int32_t slot);
// Runs the slot's declaration bar down; it stops at empty.
void DrainSpellBar(int32_t slot, int32_t amount);
