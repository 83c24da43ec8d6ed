// Filled in by the fighters-and-shots work.
#include "battle/shot_update.h"

void UpdateShot(BattleObject&, int32_t) {}
