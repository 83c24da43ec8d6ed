// Angle math: 256 steps per turn, 0 right and 64 up the screen; the float
// tables that move objects, and the distance and angle between two points.
#pragma once

#include <cstdint>

constexpr int32_t ANGLE_STEPS = 256;
constexpr int32_t HEADING_UP = 64;
constexpr int32_t HEADING_DOWN = 192;

// The angle step in radians: 2 pi / 256 with pi taken as 3.141592.
constexpr double ANGLE_STEP_RADIANS = 0.0245436875;

extern float g_CosTable[ANGLE_STEPS];
extern float g_SinTable[ANGLE_STEPS];
extern int16_t g_AtanTable[513];

// The octant's base angle; only its low 8 bits count, so 256 acts as 0.
constexpr int16_t OCTANT_BASE_ANGLES[8] = {0, 128, 256, 128, 64, 64, 192, 192};

void BuildTrigTables();
// (x1 - x2)^2 + (y1 - y2)^2, saturated at INT32_MAX for far-apart points.
int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 0..255 from point 1 to point 2 with y growing downwards (64 points down the
// screen); callers turn it into a heading as (257 - result) & 255.
int32_t GetAngleBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Any angle, negative ones included, as the step 0..255 it stands for.
inline int32_t WrapAngle(int32_t angle) {
  return angle & 255;
}

// Table look-ups by any angle or clock value; negative values (a scene clock
// on the frame of a scene change) stay inside the tables.
inline float CosAt(int32_t angle) {
  return g_CosTable[WrapAngle(angle)];
}
inline float SinAt(int32_t angle) {
  return g_SinTable[WrapAngle(angle)];
}
// The unit step along an angle, (cos, sin) / 256, which moves objects.
inline float UnitX(int32_t angle) {
  return CosAt(angle) / 256.0f;
}
inline float UnitY(int32_t angle) {
  return SinAt(angle) / 256.0f;
}
