// The story mode's stages: rosters, start positions and portraits, the part
// of the story run that the battle needs. What opens a stage's story
// sequence is the story's own (story/story_run.h).
#pragma once

#include <cstdint>

constexpr int32_t STORY_LAST_STAGE = 16;
constexpr int32_t STORY_TIME = 9900;  // the time of every story round

// The roster of a stage: player count, characters, CPU slots, teams,
// appearance counters and portrait sheets. Always clears the team mode.
void SetupStoryStage(int32_t stage);
// On to the next stage, or after the last one to the ending picture.
void AdvanceStoryStage();
// Frees the four portrait sheets.
void FreeStoryPortraits();
// Places the players of a story round (called by the round start).
void SetStoryStartPositions(int32_t stage);
