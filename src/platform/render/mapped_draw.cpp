#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/draw_paths.h"
#include "platform/render/render_state.h"
#include "platform/render/sample_copy.h"

namespace kit {

namespace {

// Rows are drawn in pieces of this many pixels.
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

// Runs are handed to the kernel this many at a time.
constexpr int kRunBatch = 512;

// Collects the runs of one draw and blends them in batches.
class Sampling {
 public:
  Sampling(int width, int height, bool bilinear, const SampleSource& source,
           const BlendParams& params)
      : u(RangeFor(width, bilinear)),
        v(RangeFor(height, bilinear)),
        blend_(bilinear ? Kernels().blendBilinear : Kernels().blendNearest),
        source_(source),
        params_(params) {}
  ~Sampling() { Flush(); }

  SampleRun& Add() {
    if (count_ == kRunBatch) Flush();
    return runs_[count_++];
  }

  const FixedRange u, v;

 private:
  void Flush() {
    if (count_ != 0) blend_(runs_, count_, source_, params_);
    count_ = 0;
  }

  void (*blend_)(const SampleRun* runs, int count, const SampleSource& source,
                 const BlendParams& p);
  SampleSource source_;
  BlendParams params_;
  SampleRun runs_[kRunBatch];
  int count_ = 0;
};

// floor(x) for -2^30 <= x < 2^30: truncating a number made positive.
inline int32_t FloorToInt(double x) {
  constexpr double kShift = 1 << 30;
  return static_cast<int32_t>(static_cast<int64_t>(x + kShift) - (1 << 30));
}

// The 16.16 start and step of n pixels that begin `offset` pixels after a
// point where the texel coordinate is `at` and moves by `step` per pixel.
// Inside a span every position lies within the picture, so the bounds that
// keep the 32-bit steps from overflowing change nothing there; they only
// tame quads too small or too far for the doubles to say much.
void FixedSteps(double at, double step, int offset, int n, const FixedRange& range, int32_t* start,
                int32_t* delta) {
  constexpr double kReach = 1 << 29;
  const double walk = offset + n;
  const double reach = kReach / walk;
  const int32_t fixedStep = FloorToInt(std::clamp(step * 65536.0 + 0.5, -reach, reach));
  *delta = fixedStep;
  *start = FloorToInt(std::clamp(at * 65536.0 + range.bias, -kReach, kReach)) + offset * fixedStep;
}

// Draws n pixels from `offset` pixels past a point where the texel
// coordinates are (u, v) and move by (du, dv) per pixel.
void DrawStraight(Sampling& s, uint32_t* dst, int offset, int n, double u, double v, double du,
                  double dv) {
  SampleRun& run = s.Add();
  run.dst = dst;
  run.n = n;
  FixedSteps(u, du, offset, n, s.u, &run.span.u, &run.span.du);
  FixedSteps(v, dv, offset, n, s.v, &run.span.v, &run.span.dv);
  run.span.maxU = s.u.max;
  run.span.maxV = s.v.max;
}

// Affine positions are computed afresh at whole multiples of kAffineStride
// across the target and stepped in between, so a draw samples the same
// wherever it is clipped. A projective row is exact at least every
// kProjectiveStride pixels: the picture is nearly affine across so few.
constexpr int kAffineStride = kPieceSize;
constexpr int kProjectiveStride = 16;

// Draws pixels x .. x + n - 1 (within one stride) of the row at height y
// (a pixel centre).
void DrawRow(const Mapping& map, Sampling& sampling, int x, int n, double y, uint32_t* row) {
  const double* m0 = map.m[0];
  const double* m1 = map.m[1];
  if (map.affine) {
    const int grid = x & ~(kAffineStride - 1);
    const double gx = grid + 0.5;
    DrawStraight(sampling, row + x, x - grid, n, m0[0] * gx + m0[1] * y + m0[2],
                 m1[0] * gx + m1[1] * y + m1[2], m0[0], m1[0]);
    return;
  }
  // Near a quad's edge a grid point may lie far outside, so each piece is
  // projected at its own ends.
  const double* m2 = map.m[2];
  auto project = [&](double px, double* pu, double* pv) {
    const double w = m2[0] * px + m2[1] * y + m2[2];
    *pu = (m0[0] * px + m0[1] * y + m0[2]) / w;
    *pv = (m1[0] * px + m1[1] * y + m1[2]) / w;
    if (!std::isfinite(*pu) || !std::isfinite(*pv)) *pu = *pv = 0;
  };
  const int end = x + n;
  double u0, v0;
  project(x + 0.5, &u0, &v0);
  for (int from = x; from < end;) {
    const int to = std::min((from & ~(kProjectiveStride - 1)) + kProjectiveStride, end);
    double u1, v1;
    project(to + 0.5, &u1, &v1);
    const int count = to - from;
    DrawStraight(sampling, row + from, 0, count, u0, v0, (u1 - u0) / count, (v1 - v0) / count);
    from = to;
    u0 = u1;
    v0 = v1;
  }
}

// An edge of the quad as the rows of pixel centres cross it.
struct Edge {
  double top, bottom;  // rows top <= yc < bottom cross it
  double x0, y0, slope;
};

int Edges(const std::array<Point, 4>& p, Edge* edges) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const Point a = p[i], b = p[(i + 1) % 4];
    if (a.y == b.y) continue;
    edges[count++] = {std::min(a.y, b.y), std::max(a.y, b.y), a.x, a.y, (b.x - a.x) / (b.y - a.y)};
  }
  return count;
}

// The first pixel whose centre lies at or after `edge`, within 0..limit.
inline int FirstCentreFrom(double edge, int limit) {
  const double centre = std::clamp(edge, -1.0, limit + 1.0) - 0.5;
  int first = static_cast<int>(centre);
  first += first < centre;
  return std::clamp(first, 0, limit);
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
  Sampling batch(picture.width, picture.height, bilinear,
                 SampleSourceFor(picture, colorKey, ColorKey(), bilinear), blend);

  Edge edges[4];
  const int edgeCount = Edges(p, edges);
  double top = p[0].y, bottom = p[0].y;
  for (const Point& corner : p) top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  const int rowEnd = FirstCentreFrom(bottom, target.height);
  for (int y = FirstCentreFrom(top, target.height); y < rowEnd; ++y) {
    const double yc = y + 0.5;
    double left = INFINITY, right = -INFINITY;
    for (int i = 0; i < edgeCount; ++i) {
      const Edge& edge = edges[i];
      const double x = edge.x0 + (yc - edge.y0) * edge.slope;
      const bool crosses = yc >= edge.top && yc < edge.bottom;
      left = crosses && x < left ? x : left;
      right = crosses && x > right ? x : right;
    }
    if (!(left < right)) continue;
    const int xEnd = FirstCentreFrom(right, target.width);
    for (int x = FirstCentreFrom(left, target.width); x < xEnd;) {
      const int n = std::min((x & ~(kPieceSize - 1)) + kPieceSize, xEnd) - x;
      DrawRow(map, batch, x, n, yc, target.Row(y));
      x += n;
    }
  }
}

}  // namespace kit
