// The two ways a picture reaches the target: copied unscaled, pixel for
// pixel, or mapped onto a quadrilateral and sampled.
#pragma once

#include <array>
#include <cstdint>

#include "platform/render/image.h"
#include "platform/render/kernels.h"
#include "platform/render/quad_map.h"

namespace kit {

// Draws the rectangle sx, sy, w x h (inside the picture) unscaled with its
// top-left at dx, dy, flipped within its own rectangle when asked.
void BlitUnscaled(Image& target, const Image& picture, int sx, int sy, int w, int h, int64_t dx,
                  int64_t dy, bool flipX, bool flipY, const BlendParams& blend);

// Draws the picture with its top-left, top-right, bottom-right and
// bottom-left corners at the four points (pixel edges, not centres): an
// affine map for parallelograms, a projective one for other convex
// quadrilaterals. Quadrilaterals that are not convex, or have no area, draw
// nothing. The work is bounded by the target, however far the points reach.
void DrawMapped(Image& target, Image& picture, const std::array<Point, 4>& corners, bool colorKey,
                const BlendParams& blend);

}  // namespace kit
