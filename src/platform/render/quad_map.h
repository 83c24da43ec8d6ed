// Where a picture's texels lie under a quadrilateral on the target: an
// affine map for parallelograms, a projective one for other convex
// quadrilaterals.
#pragma once

#include <array>

namespace kit {

struct Point {
  double x;
  double y;
};

// Texel coordinates (u / w, v / w) of a target point (x, y), where
// (u, v, w) = m * (x, y, 1). For an affine map w is 1.
struct QuadMap {
  double m[3][3];
  bool affine;
};

// The map that puts the picture's top-left, top-right, bottom-right and
// bottom-left corners at the four points (pixel edges, not centres). False
// for quadrilaterals that are not strictly convex or have no area, and for
// points too far out for the arithmetic.
bool MapQuad(const std::array<Point, 4>& corners, int width, int height, QuadMap* out);

}  // namespace kit
