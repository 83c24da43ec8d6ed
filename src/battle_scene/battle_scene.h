// The battle scene, where the simulation and its picture meet: it orders the
// round's rules (battle/round_rules.h) and the object update
// (battle/battle_driver.h) around the drawn frame (battle_scene/drawn_frame.h,
// on battle/draw), runs the story sequence and the attract demo's clock, and
// takes the ways out of the battle that show the captured picture. Outside
// battle/draw only the battle scene draws.
#pragma once

// The scene function of SCENE_BATTLE: one battle frame.
void UpdateBattleFrame();
