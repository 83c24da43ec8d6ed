// Filled in by the sprite-cell work.
#include "battle/sprite_cells.h"

void SelectAttackAnimation(BattleObject&, int32_t) {}
