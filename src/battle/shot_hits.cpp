// The shot hits fill this in.
#include "battle/shot_hits.h"

bool HitTestShot(BattleObject&, int32_t) {
  return false;
}
