// The story's dialogue scripts: loading a script and parsing its pages.
#pragma once

#include <cstdint>

void LoadDialogueScript(int32_t n);
void ParseDialoguePage(int32_t stage);
