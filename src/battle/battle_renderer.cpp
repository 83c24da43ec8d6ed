// Filled in by the battle-renderer work; until then the battle draws nothing.
#include "battle/battle_renderer.h"

void DrawBattleFrame() {}
