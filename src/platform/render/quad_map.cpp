/*
 * Turns four target corners into the QuadMap that takes target points to picture texels. MapQuad
 * first demands strict convexity, which also keeps every divisor below nonzero. It then builds an
 * affine inverse for a parallelogram and a projective inverse otherwise. Last, it refuses any map
 * with an entry that is not finite.
 */
#include "platform/render/quad_map.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Cross product of the edges a to b and b to c. Its sign is the way the path turns at b, and it is
// zero when the three points are in line.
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
  // The tolerance grows with the largest coordinate, never below 1e-9. A quad within it is mapped
  // affinely from corners 0, 1 and 3 alone.
  const double tolerance = 1e-9 * extent;
  return std::fabs(p[0].x + p[2].x - p[1].x - p[3].x) <= tolerance &&
         std::fabs(p[0].y + p[2].y - p[1].y - p[3].y) <= tolerance;
}

QuadMap AffineMap(const std::array<Point, 4>& p, int width, int height) {
  const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const double e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  // This is the turn at corner 0, which StrictlyConvex made nonzero.
  const double det = e1x * e2y - e1y * e2x;
  QuadMap map{};
  map.affine = true;
  // Each row solves q = p0 + s e1 + t e2 for s or t by cross products and scales the result to
  // texels. For corners (10,20), (110,20), (110,70), (10,70) and width 50, det is 5000 and u = 0.5
  // x - 5, which gives 0 at x 10 and 50 at x 110.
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
QuadMap ProjectiveMap(const std::array<Point, 4>& p, int width, int height) {
  const double sx = p[0].x - p[1].x + p[2].x - p[3].x;
  const double sy = p[0].y - p[1].y + p[2].y - p[3].y;
  const double dx1 = p[1].x - p[2].x, dx2 = p[3].x - p[2].x;
  const double dy1 = p[1].y - p[2].y, dy2 = p[3].y - p[2].y;
  // This is minus the turn at corner 2, so strict convexity keeps it nonzero.
  const double den = dx1 * dy2 - dx2 * dy1;
  const double g = (sx * dy2 - dx2 * sy) / den;
  const double h = (dx1 * sy - sx * dy1) / den;
  const double a = p[1].x - p[0].x + g * p[1].x, b = p[3].x - p[0].x + h * p[3].x, c = p[0].x;
  const double d = p[1].y - p[0].y + g * p[1].y, e = p[3].y - p[0].y + h * p[3].y, f = p[0].y;
  QuadMap map{};
  map.affine = false;
  // The adjugate is the inverse times its determinant. That factor cancels in u / w and v / w, so
  // no division is needed.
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

bool Finite(const QuadMap& map) {
  for (const auto& row : map.m)
    for (double value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

bool MapQuad(const std::array<Point, 4>& corners, int width, int height, QuadMap* out) {
  if (!StrictlyConvex(corners)) return false;
  *out = Parallelogram(corners) ? AffineMap(corners, width, height)
                                : ProjectiveMap(corners, width, height);
  return Finite(*out);
}

}  // namespace kit
