// The scripts of the running spell cards, two per family of characters.
#pragma once

#include <cstdint>

#include "core/battle_objects.h"

// Each of these runs one battle update of the slot's running spell card: the first call, at
// SPELL_CARD_START_TIMER, sets the card's length, and later calls act on the timer as it stood
// before counting it down.
void UpdateSpellCardChar0Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar0Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar1Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar1Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar2Variant0(BattleObject& player, int32_t slot);
// The timer stays at 101 while the lunge's shot lives, and at 100 until the hop lands.
void UpdateSpellCardChar2Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar3Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar3Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar4Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar4Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar5Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar5Variant1(BattleObject& player, int32_t slot);
void UpdateSpellCardChar8Variant0(BattleObject& player, int32_t slot);
void UpdateSpellCardChar8Variant1(BattleObject& player, int32_t slot);
