// The story's dialogue scripts: loading a script and parsing its pages.
#pragma once

#include <cstdint>

void LoadDialogueScript(int32_t n);
void ParseDialoguePage(int32_t stage);
// The story dialogue step of the battle frame: bars, portraits, text box and
// page, opening and closing the scene.
void DrawStoryDialogue(int32_t d);
