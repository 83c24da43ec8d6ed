/*
 * Defines the story flag and stage; as globals, both start at zero.
 */
#include "story/story_state.h"

int32_t g_StoryMode;
int32_t g_StoryStage;
