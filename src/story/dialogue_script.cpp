// Filled in by the story work.
#include "story/dialogue_script.h"

void LoadDialogueScript(int32_t) {}
void ParseDialoguePage(int32_t) {}
void DrawStoryDialogue(int32_t) {}
