// Filled in by the movement-skills work.
#include "battle/movement_skills.h"

void UpdateDashSkill(BattleObject&, int32_t) {}
void UpdateWarpSkill(BattleObject&, int32_t) {}
void UpdateFlightSkill(BattleObject&, int32_t) {}
void UpdateSwapSkill(BattleObject&, int32_t) {}
void UpdateJumpSkill(BattleObject&, int32_t) {}
void UpdateBombSkill(BattleObject&, int32_t) {}
void UpdateChargeDashSkill(BattleObject&, int32_t) {}
