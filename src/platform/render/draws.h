// Draw calls as records that hold everything the call resolved when it was
// made (blend mode and amount, tint, colour key, sampling, the picture and
// its sample copy), so a draw gives the same pixels whenever it is carried
// out. A draw may also be carried out band by band: what it gives a pixel
// never depends on which rows are drawn with it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "platform/render/image.h"
#include "platform/render/kernels.h"
#include "platform/render/quad_map.h"
#include "platform/render/sample_runs.h"
#include "platform/render/sample_shape.h"

namespace kit {

// The rows top <= y < bottom of the target, the only ones a draw changes.
struct Band {
  int top;
  int bottom;
};

// The rectangle sx, sy, w x h (inside the picture) unscaled with its
// top-left at dx, dy, flipped within its own rectangle when asked.
struct BlitDraw {
  const Image* picture;
  int sx, sy, w, h;
  int64_t dx, dy;
  bool flipX, flipY;
  BlendParams blend;
};

// An edge of a quad as the rows of pixel centres cross it.
struct QuadEdge {
  double top, bottom;  // rows top <= yc < bottom cross it
  double x0, y0, slope;
  int firstRow, endRow;  // the same rows as whole numbers
};

// The picture with its top-left, top-right, bottom-right and bottom-left
// corners at the four points (see MakeMappedDraw). What the draw works out
// before its first pixel is worked out once, however many bands it is
// drawn in.
struct MappedDraw {
  const Image* picture;  // read through `source`, its sample copy
  std::array<Point, 4> corners;
  QuadMap map;
  SampleSource source;
  int rowBegin, rowEnd;  // the target rows whose pixel centres it may cover
  bool bilinear;
  BlendParams blend;
  std::array<QuadEdge, 4> edges;  // those that are not level
  int edgeCount;
  // An affine draw whose runs all take the same steps, which are these;
  // `shapeRows` then bounds each row to the picture's visible part.
  bool steady;
  SampleRuns::Steps steps;
  ShapeRows shapeRows;
};

// The box x1 <= x < x2, y1 <= y < y2 in one colour, filled or outlined.
struct BoxDraw {
  int64_t x1, y1, x2, y2;
  uint32_t color;
  bool filled;
  BlendParams blend;
};

// A one-pixel line from x1, y1 to x2, y2, both ends included.
struct LineDraw {
  int64_t x1, y1, x2, y2;
  uint32_t color;
  BlendParams blend;
};

// A circle of that radius (at least 1) about cx, cy.
struct CircleDraw {
  int64_t cx, cy, radius;
  uint32_t color;
  bool filled;
  BlendParams blend;
};

// The whole target opaque black.
struct ClearDraw {};

using AnyDraw = std::variant<BlitDraw, MappedDraw, BoxDraw, LineDraw, CircleDraw, ClearDraw>;

// The draw of the picture mapped onto the four points (pixel edges, not
// centres), sampled as the render state says: an affine map for
// parallelograms, a projective one for other convex quadrilaterals. False
// when it draws nothing: quadrilaterals that are not convex or have no area,
// or that cover no pixel centre of the target. Makes the picture's sample
// copy ready, so the draw only reads it.
bool MakeMappedDraw(const Image& target, Image& picture, const std::array<Point, 4>& corners,
                    bool colorKey, const BlendParams& blend, MappedDraw* out);

// The rows of a target `height` rows tall that a draw may change (empty
// when none): the queue files each draw under the bands these reach.
Band RowsOf(const BlitDraw& draw, int height);
Band RowsOf(const MappedDraw& draw, int height);
Band RowsOf(const BoxDraw& draw, int height);
Band RowsOf(const LineDraw& draw, int height);
Band RowsOf(const CircleDraw& draw, int height);
Band RowsOf(const ClearDraw& draw, int height);

// Rows top <= y < bottom kept to the target's.
inline Band ClipRows(int64_t top, int64_t bottom, int height) {
  return {static_cast<int>(std::clamp<int64_t>(top, 0, height)),
          static_cast<int>(std::clamp<int64_t>(bottom, 0, height))};
}

// Carries a draw out on the rows of `band`. The work is bounded by the
// band, however far the draw reaches.
void Draw(Image& target, const BlitDraw& draw, Band band);
void Draw(Image& target, const MappedDraw& draw, Band band);
void Draw(Image& target, const BoxDraw& draw, Band band);
void Draw(Image& target, const LineDraw& draw, Band band);
void Draw(Image& target, const CircleDraw& draw, Band band);
void Draw(Image& target, const ClearDraw& draw, Band band);

}  // namespace kit
