// The battle scene, where the simulation and its picture meet: the round
// clock and the story sequence, the object update (battle/battle_driver.h),
// the drawn frame (battle/scene/drawn_frame.h, on battle/draw), the
// countdowns after the draw, and the ways out of the battle that show the
// captured picture. Outside battle/draw only the battle scene draws.
#pragma once

// The scene function of SCENE_BATTLE: one battle frame.
void UpdateBattleFrame();
