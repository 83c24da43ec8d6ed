// Filled in by the screens work.
#include "frontend/versus_result.h"

int32_t g_ResultStatsPage;
int32_t g_SceneExitTimer;

void DrawStatNumber(int32_t, int32_t, int32_t) {}
