#include "frontend/attract_demo.h"

int32_t g_AttractTimer;
