// One drawn battle frame: the shake, the battle's picture (battle/draw), the
// story's dialogue over it, the cross-fade, the round time and the continue
// screen, in that order.
#pragma once

// Called by the battle scene once per drawn battle frame. Everything it
// counts (the shake, the block break timers, the round time) advances once
// per call.
void DrawBattleFrame();
