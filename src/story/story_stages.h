// The story mode's stages: rosters, start positions and portraits.
#pragma once

#include <cstdint>

void SetupStoryStage(int32_t stage);
void AdvanceStoryStage();
void FreeStoryPortraits();
void SetStoryStartPositions(int32_t stage);
