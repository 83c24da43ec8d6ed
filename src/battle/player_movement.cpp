// Filled in by the fighters-and-shots work; until then fighters stand still.
#include "battle/player_movement.h"

void BlendVelocity(float&, float&, float, float, int32_t, int32_t) {}
void UpdatePlayerMovement(BattleObject&, int32_t) {}
