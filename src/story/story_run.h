// The start of a story run and of each of its stages: the roster, the
// battle set, the glyphs, the script and the music that open a stage's story
// sequence.
#pragma once

#include <cstdint>

// What opens the story sequence of a stage, as the tally does it for every
// stage after the first: the roster, the battle set, both glyph sets, the
// stage's script and its story track.
void PrepareStoryStage(int32_t stage);
// Begins a story run in the battle scene at a stage: 0 plays the prologue,
// an odd stage goes straight to that battle's dialogue. The run's match and
// statistics start from nothing.
void BeginStoryRun(int32_t stage);
