// Filled in by the fighters-and-shots work.
#include "battle/hit_reactions.h"

void UpdateHitSlide(BattleObject&, int32_t) {}
void UpdateKnockdown(BattleObject&, int32_t) {}
