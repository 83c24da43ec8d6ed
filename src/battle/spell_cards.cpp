// Filled in by the spell-card work.
#include "battle/spell_cards.h"

void StartSpellCard(BattleObject&, int32_t, int32_t) {}
void StartPowerUpMode(BattleObject&, int32_t) {}
void UpdatePowerUpMode(BattleObject&, int32_t) {}
