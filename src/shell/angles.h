// Angle math: 256 steps per turn, 0 right and 64 up the screen; the float
// tables that move objects, and the distance and angle between two points.
#pragma once

#include <cstdint>

constexpr int32_t ANGLE_STEPS = 256;

extern float g_CosTable[ANGLE_STEPS];
extern float g_SinTable[ANGLE_STEPS];
extern int16_t g_AtanTable[513];

void BuildTrigTables();
int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t GetAngleBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Any angle, negative ones included, as the step 0..255 it stands for.
inline int32_t WrapAngle(int32_t angle) { return angle & 255; }
