// Filled in by the story work.
#include "story/story_stages.h"

void SetupStoryStage(int32_t) {}
void AdvanceStoryStage() {}
void FreeStoryPortraits() {}
void SetStoryStartPositions(int32_t) {}
