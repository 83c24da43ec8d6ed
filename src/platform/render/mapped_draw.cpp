// Scan conversion of a mapped draw: which pixels of each row the quad
// covers, and where along the picture each row runs.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/draw_paths.h"
#include "platform/render/quad_map.h"
#include "platform/render/render_state.h"
#include "platform/render/sample_copy.h"
#include "platform/render/sample_runs.h"

namespace kit {

namespace {

// Affine positions are computed afresh at whole multiples of kAffineStride
// across the target and stepped in between, so a draw samples the same
// wherever it is clipped. A projective row is exact at least every
// kProjectiveStride pixels: the picture is nearly affine across so few.
constexpr int kAffineStride = kPieceSize;
constexpr int kProjectiveStride = 16;

// Draws pixels x .. x + n - 1 (within one stride) of the row at height y
// (a pixel centre).
void DrawRow(const QuadMap& map, SampleRuns& runs, int x, int n, double y, uint32_t* row) {
  const double* m0 = map.m[0];
  const double* m1 = map.m[1];
  if (map.affine) {
    const int grid = x & ~(kAffineStride - 1);
    const double gx = grid + 0.5;
    runs.Add(row + x, x - grid, n, m0[0] * gx + m0[1] * y + m0[2], m1[0] * gx + m1[1] * y + m1[2],
             m0[0], m1[0]);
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
    runs.Add(row + from, 0, count, u0, v0, (u1 - u0) / count, (v1 - v0) / count);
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
  QuadMap map;
  if (!MapQuad(corners, picture.width, picture.height, &map)) return;
  const bool bilinear = SmoothScaling();
  SampleRuns runs(picture.width, picture.height, bilinear,
                  SampleSourceFor(picture, colorKey, ColorKey(), bilinear), blend);
  if (map.affine) runs.SetSteady(map.m[0][0], map.m[1][0]);

  const std::array<Point, 4>& p = corners;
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
      DrawRow(map, runs, x, n, yc, target.Row(y));
      x += n;
    }
  }
}

}  // namespace kit
