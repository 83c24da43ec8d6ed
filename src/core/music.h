// Arena music and the loading pictures shown around heavy loads.
#pragma once

#include <cstdint>

extern int32_t g_LoadingPicture;

void PlayArenaBgm(int32_t arena, int32_t forceNormal);
int32_t LoadLoadingPicture();
void DrawLoadingPicture();
void FreeLoadingPicture();

// The track PlayArenaBgm starts for the arena, or null when it starts none.
const char* ArenaBgmPath(int32_t arena, int32_t forceNormal);
// The kit's music volume 0-255 for an option step 0-20 (a step past either
// end gives that end's volume).
int32_t MusicVolumeForStep(int32_t step);
// Which of the four loading pictures a random draw 0-3 picks in a frame.
int32_t LoadingPictureNumber(int32_t draw, int32_t frameCounter);
