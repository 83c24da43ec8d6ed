// The story's end pictures: the give-up picture (scene 20, kind 0) and the
// ending (scene 21, kind 1). A press fades to black and returns to the
// opening logo with the story state cleared.
#pragma once

#include <cstdint>

constexpr int32_t STORY_END_GAME_OVER = 0;
constexpr int32_t STORY_END_ENDING = 1;

void RunStoryEndScene(int32_t kind);
