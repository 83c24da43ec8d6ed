#include "core/angles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

float g_CosTable[ANGLE_STEPS];
float g_SinTable[ANGLE_STEPS];
int16_t g_AtanTable[513];

namespace {

// 1 / ANGLE_STEP_RADIANS: radians to angle steps.
constexpr double kStepsPerRadian = 40.743673908005874;

// Beyond this distance on either axis the squared distance passes INT32_MAX.
constexpr int64_t kMaxSquarableAxis = 46340;

}  // namespace

void BuildTrigTables() {
  for (int i = 0; i < ANGLE_STEPS; ++i) {
    const long double a = i * static_cast<long double>(ANGLE_STEP_RADIANS);
    g_SinTable[i] = static_cast<float>(std::sin(a) * 256.0L * -1.0L);
    g_CosTable[i] = static_cast<float>(std::cos(a) * 256.0L);
  }
  // The quarter turns that must be exact for straight moves; the other
  // axis-crossing entries keep their tiny non-zero values.
  g_SinTable[64] = -256.0f;
  g_SinTable[192] = 256.0f;
  g_CosTable[128] = -256.0f;
  for (int i = 0; i <= 512; ++i) {
    g_AtanTable[i] = static_cast<int16_t>(std::atan(i / 512.0) * kStepsPerRadian);
  }
}

int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Far-away points (runaway shots) would overflow 32 bits; in 64 bits the
  // result only saturates.
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  if (std::abs(dx) > kMaxSquarableAxis || std::abs(dy) > kMaxSquarableAxis) return INT32_MAX;
  const int64_t squared = dx * dx + dy * dy;
  return squared > INT32_MAX ? INT32_MAX : static_cast<int32_t>(squared);
}

int32_t GetAngleBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // In 64 bits so that far-away points neither overflow dy x 512 nor index
  // outside the arctangent table.
  int64_t dx = static_cast<int64_t>(x2) - x1;
  int64_t dy = static_cast<int64_t>(y2) - y1;
  int32_t sign = 1;
  int octant = 0;
  if (dx < 0) {
    octant += 1;
    sign = -sign;
    dx = -dx;
  }
  if (dy < 0) {
    octant += 2;
    sign = -sign;
    dy = -dy;
  }
  if (dx < dy) {
    octant += 4;
    sign = -sign;
    const int64_t larger = dy;
    dy = dx;
    dx = larger;
  }
  if (dx == 0) return 0;
  const int32_t t = g_AtanTable[(dy * 512) / dx];
  return (OCTANT_BASE_ANGLES[octant] + sign * t) & 255;
}
