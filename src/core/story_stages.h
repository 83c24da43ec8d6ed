// The story mode's stages: rosters, start positions and portraits, and the
// preparation that opens a stage's story sequence.
#pragma once

#include <cstdint>

constexpr int32_t STORY_LAST_STAGE = 16;

// The roster of a stage: player count, characters, CPU slots, teams,
// appearance counters and portrait sheets. Always clears the team mode.
void SetupStoryStage(int32_t stage);
// On to the next stage, or after the last one to the ending picture.
void AdvanceStoryStage();
// Frees the four portrait sheets.
void FreeStoryPortraits();
// Places the players of a story round (called by the round start).
void SetStoryStartPositions(int32_t stage);

// What opens the story sequence of a stage, as the tally does it for every
// stage after the first: the roster, the battle set, both glyph sets, the
// stage's script and its story track.
void PrepareStoryStage(int32_t stage);
// Begins a story run in the battle scene at a stage: 0 plays the prologue,
// an odd stage goes straight to that battle's dialogue. The run's match and
// statistics start from nothing.
void BeginStoryRun(int32_t stage);
