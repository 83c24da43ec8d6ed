// Story-mode state read outside the story pieces.
#pragma once

#include <cstdint>

extern int32_t g_StoryMode;
extern int32_t g_StoryStage;
