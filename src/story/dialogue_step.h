// A playing dialogue scene, frame by frame: the script read by
// battle/dialogue_script.h, paged on the player's presses and drawn.
#pragma once

#include <cstdint>

// One frame of a playing scene: waits for appearing players, advances on
// button 1 or 3 of slot 0, and draws the page. 1 once the scene has reached
// its end, else 0.
int32_t StepDialogue(int32_t stage);
// Draws g_DialoguePage under the current blend mode and tint.
void DrawDialoguePage();
