// Filled in by the familiar work.
#include "battle/familiar.h"

void UpdateFamiliarFollow(BattleObject&, int32_t) {}
void UpdateFamiliarLaunch(BattleObject&, int32_t) {}
