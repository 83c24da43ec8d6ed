#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/draw_paths.h"
#include "platform/render/render_state.h"
#include "platform/render/sample_copy.h"

namespace kit {

namespace {

// Rows are sampled in pieces of this many pixels, through buffers that stay
// in the first-level cache.
constexpr int kPieceSize = 256;

// Source texel coordinates, homogeneous, as a function of the target point.
struct Mapping {
  double m[3][3];
  bool affine;
};

double Turn(Point a, Point b, Point c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Every corner turns the same way, none is straight (this also refuses
// points that are not finite).
bool StrictlyConvex(const std::array<Point, 4>& p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const double turn = Turn(p[i], p[(i + 1) % 4], p[(i + 2) % 4]);
    if (!(turn > 0 || turn < 0)) return false;
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Exact for whole-number corners; turned rectangles computed in floating
// point may miss by rounding.
bool Parallelogram(const std::array<Point, 4>& p) {
  double extent = 1;
  for (const Point& corner : p)
    extent = std::max({extent, std::fabs(corner.x), std::fabs(corner.y)});
  const double tolerance = 1e-9 * extent;
  return std::fabs(p[0].x + p[2].x - p[1].x - p[3].x) <= tolerance &&
         std::fabs(p[0].y + p[2].y - p[1].y - p[3].y) <= tolerance;
}

Mapping AffineMapping(const std::array<Point, 4>& p, int width, int height) {
  const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const double e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const double det = e1x * e2y - e1y * e2x;
  Mapping map{};
  map.affine = true;
  map.m[0][0] = width * e2y / det;
  map.m[0][1] = -width * e2x / det;
  map.m[0][2] = width * (p[0].y * e2x - p[0].x * e2y) / det;
  map.m[1][0] = -height * e1y / det;
  map.m[1][1] = height * e1x / det;
  map.m[1][2] = height * (p[0].x * e1y - p[0].y * e1x) / det;
  map.m[2][2] = 1;
  return map;
}

// The unit square's projective map onto the quadrilateral, inverted by its
// adjugate and scaled to texels.
Mapping ProjectiveMapping(const std::array<Point, 4>& p, int width, int height) {
  const double sx = p[0].x - p[1].x + p[2].x - p[3].x;
  const double sy = p[0].y - p[1].y + p[2].y - p[3].y;
  const double dx1 = p[1].x - p[2].x, dx2 = p[3].x - p[2].x;
  const double dy1 = p[1].y - p[2].y, dy2 = p[3].y - p[2].y;
  const double den = dx1 * dy2 - dx2 * dy1;
  const double g = (sx * dy2 - dx2 * sy) / den;
  const double h = (dx1 * sy - sx * dy1) / den;
  const double a = p[1].x - p[0].x + g * p[1].x, b = p[3].x - p[0].x + h * p[3].x, c = p[0].x;
  const double d = p[1].y - p[0].y + g * p[1].y, e = p[3].y - p[0].y + h * p[3].y, f = p[0].y;
  Mapping map{};
  map.affine = false;
  const double rows[3][3] = {{e - f * h, c * h - b, b * f - c * e},
                             {f * g - d, a - c * g, c * d - a * f},
                             {d * h - e * g, b * g - a * h, a * e - b * d}};
  for (int j = 0; j < 3; ++j) {
    map.m[0][j] = rows[0][j] * width;
    map.m[1][j] = rows[1][j] * height;
    map.m[2][j] = rows[2][j];
  }
  return map;
}

bool Finite(const Mapping& map) {
  for (const auto& row : map.m)
    for (double value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

// How texel coordinates become the 16.16 positions the samplers take. The
// bilinear filter is centred on texel centres and snaps to the nearest of
// its 64 steps, so a draw that lands on whole pixels copies them exactly.
struct FixedRange {
  double bias;
  int32_t max;
};

FixedRange RangeFor(int size, bool bilinear) {
  if (bilinear) return {-32768.0 + 512.0, (size - 1) << 16};
  return {0.0, (size << 16) - 1};
}

int32_t ToFixed(double texel, const FixedRange& range) {
  const double f = std::floor(texel * 65536.0 + range.bias);
  if (!(f > 0)) return 0;
  if (f > range.max) return range.max;
  return static_cast<int32_t>(f);
}

// One coordinate along a row of an affine draw: whole 32.32 steps when both
// ends lie inside the picture (a straight line then stays inside), else
// each position clamped.
void AffineCoordinates(int32_t* out, int n, double first, double step, const FixedRange& range) {
  const double last = first + step * (n - 1);
  const double lo = (0 - range.bias) / 65536.0, hi = (range.max - range.bias) / 65536.0;
  if (first >= lo && first <= hi && last >= lo && last <= hi) {
    int64_t f = static_cast<int64_t>(std::floor((first * 65536.0 + range.bias) * 65536.0));
    const int64_t df = std::llround(step * 65536.0 * 65536.0);
    for (int i = 0; i < n; ++i, f += df)
      out[i] = static_cast<int32_t>(std::clamp<int64_t>(f >> 16, 0, range.max));
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = ToFixed(first + step * i, range);
}

void Coordinates(const Mapping& map, double x, double y, int n, const FixedRange& rangeU,
                 const FixedRange& rangeV, int32_t* u, int32_t* v) {
  const double u0 = map.m[0][0] * x + map.m[0][1] * y + map.m[0][2];
  const double v0 = map.m[1][0] * x + map.m[1][1] * y + map.m[1][2];
  if (map.affine) {
    AffineCoordinates(u, n, u0, map.m[0][0], rangeU);
    AffineCoordinates(v, n, v0, map.m[1][0], rangeV);
    return;
  }
  const double w0 = map.m[2][0] * x + map.m[2][1] * y + map.m[2][2];
  for (int i = 0; i < n; ++i) {
    const double w = w0 + map.m[2][0] * i;
    u[i] = ToFixed((u0 + map.m[0][0] * i) / w, rangeU);
    v[i] = ToFixed((v0 + map.m[1][0] * i) / w, rangeV);
  }
}

// The first pixel whose centre lies at or after `edge`, within 0..limit.
int FirstCentreFrom(double edge, int limit) {
  const double first = std::ceil(std::clamp(edge, -1.0, limit + 1.0) - 0.5);
  return static_cast<int>(std::clamp(first, 0.0, static_cast<double>(limit)));
}

// Where the row of pixel centres at height yc enters and leaves the quad.
bool RowSpan(const std::array<Point, 4>& p, double yc, double* left, double* right) {
  *left = INFINITY;
  *right = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    const Point a = p[i], b = p[(i + 1) % 4];
    if (!((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))) continue;
    const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
    *left = std::min(*left, x);
    *right = std::max(*right, x);
  }
  return *left < *right;
}

}  // namespace

void DrawMapped(Image& target, Image& picture, const std::array<Point, 4>& corners, bool colorKey,
                const BlendParams& blend) {
  if (!StrictlyConvex(corners)) return;
  const std::array<Point, 4>& p = corners;
  const Mapping map = Parallelogram(p) ? AffineMapping(p, picture.width, picture.height)
                                       : ProjectiveMapping(p, picture.width, picture.height);
  if (!Finite(map)) return;

  const bool bilinear = SmoothScaling();
  const SampleSource source = SampleSourceFor(picture, colorKey, ColorKey());
  const FixedRange rangeU = RangeFor(picture.width, bilinear);
  const FixedRange rangeV = RangeFor(picture.height, bilinear);
  BlendParams sampled = blend;
  sampled.keyed = false;
  const RenderKernels& kernels = Kernels();
  const auto sample = bilinear ? kernels.sampleBilinear : kernels.sampleNearest;
  alignas(32) static int32_t u[kPieceSize], v[kPieceSize];
  alignas(32) static uint32_t texels[kPieceSize];

  double top = p[0].y, bottom = p[0].y;
  for (const Point& corner : p) top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  const int rowEnd = FirstCentreFrom(bottom, target.height);
  for (int y = FirstCentreFrom(top, target.height); y < rowEnd; ++y) {
    double left, right;
    if (!RowSpan(p, y + 0.5, &left, &right)) continue;
    const int xEnd = FirstCentreFrom(right, target.width);
    for (int x = FirstCentreFrom(left, target.width); x < xEnd; x += kPieceSize) {
      const int n = std::min(kPieceSize, xEnd - x);
      Coordinates(map, x + 0.5, y + 0.5, n, rangeU, rangeV, u, v);
      sample(texels, u, v, n, source);
      kernels.blendRow(target.Row(y) + x, texels, n, sampled);
    }
  }
}

}  // namespace kit
