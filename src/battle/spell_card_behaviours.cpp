// Filled in by the spell-card work.
#include "battle/spell_card_behaviours.h"

void UpdateSpellCardChar0Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar0Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar1Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar1Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar2Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar2Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar3Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar3Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar4Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar4Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar5Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar5Variant1(BattleObject&, int32_t) {}
void UpdateSpellCardChar8Variant0(BattleObject&, int32_t) {}
void UpdateSpellCardChar8Variant1(BattleObject&, int32_t) {}
