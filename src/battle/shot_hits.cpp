// The shot hits fill this in.
#include "battle/shot_hits.h"

void HitTestShot(BattleObject&, int32_t) {}
