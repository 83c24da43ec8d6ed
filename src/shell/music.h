// Arena music and the loading pictures shown around heavy loads.
#pragma once

#include <cstdint>

extern int32_t g_LoadingPicture;

void PlayArenaBgm(int32_t arena, int32_t forceNormal);
int32_t LoadLoadingPicture();
void DrawLoadingPicture();
void FreeLoadingPicture();
