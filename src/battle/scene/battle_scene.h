// The battle scene, where the simulation and its picture meet: the round
// clock and the story sequence, the object update (battle/battle_driver.h),
// the hand-over of a drawn frame to the drawing (battle/draw), the
// countdowns after the draw, and the ways out of the battle that show the
// captured picture. Outside battle/draw it is the one battle file that draws.
#pragma once

// The scene function of SCENE_BATTLE: one battle frame.
void UpdateBattleFrame();
