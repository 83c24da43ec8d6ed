// Filled in by the charge-state work.
#include "battle/charge_state.h"

void UpdateChargeState(BattleObject&, int32_t) {}
