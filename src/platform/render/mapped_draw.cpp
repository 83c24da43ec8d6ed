// Scan conversion of a mapped draw: which pixels of each row the quad
// covers, and where along the picture each row runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/draws.h"
#include "platform/render/quad_map.h"
#include "platform/render/render_state.h"
#include "platform/render/sample_copy.h"
#include "platform/render/sample_runs.h"
#include "platform/render/sample_shape.h"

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

// The first pixel whose centre lies at or after `edge`, within 0..limit.
inline int FirstCentreFrom(double edge, int limit) {
  const double centre = SampleRuns::Clamp(edge, -1.0, limit + 1.0) - 0.5;
  int first = static_cast<int>(centre);
  first += first < centre;
  return std::clamp(first, 0, limit);
}

// The first row y of 0..limit whose centre y + 0.5 passes `test`, which
// holds from some row on: a first guess from the arithmetic, settled by the
// test itself so that the rows are exactly those the test picks.
template <class Test>
int FirstRowWhere(double edge, int limit, Test test) {
  const double centre = std::clamp(edge, -1.0, limit + 1.0) - 0.5;
  int row = std::clamp(static_cast<int>(centre), 0, limit);
  while (row > 0 && test(row - 1 + 0.5)) --row;
  while (row < limit && !test(row + 0.5)) ++row;
  return row;
}

// The quad's edges that are not level, as a target `rows` tall meets them.
int EdgesOf(const std::array<Point, 4>& p, int rows, std::array<QuadEdge, 4>* edges) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const Point a = p[i], b = p[(i + 1) % 4];
    if (a.y == b.y) continue;
    QuadEdge& edge = (*edges)[count++];
    edge = {std::min(a.y, b.y), std::max(a.y, b.y), a.x, a.y, (b.x - a.x) / (b.y - a.y), 0, 0};
    edge.firstRow = FirstRowWhere(edge.top, rows, [&](double yc) { return yc >= edge.top; });
    edge.endRow = FirstRowWhere(edge.bottom, rows, [&](double yc) { return !(yc < edge.bottom); });
  }
  return count;
}

// Where the rows of pixel centres cross the quad's edges. The edges that
// cross a row change only at rows past a corner, so they are gathered
// afresh only there: most rows evaluate just the two that bound them.
class RowSpans {
 public:
  explicit RowSpans(const MappedDraw& draw) : edges_(draw.edges.data()), count_(draw.edgeCount) {}

  // The leftmost and rightmost crossings of the row at y (centre yc), or
  // false when no edge crosses it twice. Rows are asked for in order.
  bool At(int y, double yc, double* left, double* right) {
    if (y >= changes_) Gather(y);
    double l = INFINITY, r = -INFINITY;
    for (int i = 0; i < crossing_; ++i) {
      const QuadEdge& edge = *list_[i];
      const double x = edge.x0 + (yc - edge.y0) * edge.slope;
      l = x < l ? x : l;
      r = x > r ? x : r;
    }
    *left = l;
    *right = r;
    return l < r;
  }

 private:
  void Gather(int y) {
    crossing_ = 0;
    changes_ = INT32_MAX;
    for (int i = 0; i < count_; ++i) {
      const QuadEdge& edge = edges_[i];
      if (edge.firstRow <= y && y < edge.endRow) list_[crossing_++] = &edge;
      if (edge.firstRow > y) changes_ = std::min(changes_, edge.firstRow);
      if (edge.endRow > y) changes_ = std::min(changes_, edge.endRow);
    }
  }

  const QuadEdge* edges_;
  int count_;
  const QuadEdge* list_[4] = {};
  int crossing_ = 0;
  int changes_ = INT32_MIN;
};

// The map of one coordinate in 16.16 units, as ShapeRows takes it.
std::array<double, 3> Fixed(const double* m, double bias) {
  return {m[0] * 65536.0, m[1] * 65536.0, m[2] * 65536.0 + bias};
}

// A piece's positions stay within reach of the doubles' and within a few
// hundred units of the map when no grid point it starts from lies near
// the bounds FixedStart clamps to: grid points lie within a piece of a
// covered pixel, whose position lies within the picture.
bool RoundsClose(const QuadMap& map, int width, int height) {
  const double farthest = std::max(width, height) + 2 +
                          kAffineStride * std::max(std::fabs(map.m[0][0]), std::fabs(map.m[1][0]));
  return farthest * 65536.0 < SampleRuns::kReach / 2;
}

#if defined(__SSE2__)
// The rows of an affine draw whose steps are steady, worked out a batch of
// pieces at a time in two passes: the pixels each row covers and may show,
// then where the pieces start in the picture. The rows do not depend on
// one another, so in each pass the processor overlaps the work of many.
// Every operation on positions is DrawRow's and SampleRuns::Add's, in
// their order, so the positions are the same to the bit.
class SteadyRows {
 public:
  SteadyRows(const MappedDraw& draw, SampleRuns& runs, Image& target)
      : perGrid_(_mm_setr_pd(draw.map.m[0][0], draw.map.m[1][0])),
        perRow_(_mm_setr_pd(draw.map.m[0][1], draw.map.m[1][1])),
        constant_(_mm_setr_pd(draw.map.m[0][2], draw.map.m[1][2])),
        steps_(draw.steps),
        shapeRows_(draw.shapeRows),
        runs_(runs),
        target_(target),
        piecesPerRow_(target.width / kAffineStride + 2) {}

  void Draw(RowSpans& spans, int y, int rowEnd) {
    for (; y < rowEnd; ++y) {
      double left, right;
      if (!spans.At(y, y + 0.5, &left, &right)) continue;
      int x = FirstCentreFrom(left, target_.width), xEnd = FirstCentreFrom(right, target_.width);
      shapeRows_.Narrow(y + 0.5, &x, &xEnd);
      while (x < xEnd) {
        const int grid = x & ~(kAffineStride - 1);
        const int n = std::min(grid + kAffineStride, xEnd) - x;
        pieces_[count_++] = {y, x, n, grid};
        x += n;
      }
      if (count_ + piecesPerRow_ > kPieces) Flush();
    }
    Flush();
  }

 private:
  static constexpr int kPieces = 256;

  struct Piece {
    int y, x, n, grid;
  };

  void Flush() {
    SampleRun* out = runs_.Reserve(count_);
    for (int i = 0; i < count_; ++i) Locate(pieces_[i], &out[i]);
    runs_.Commit(count_);
    count_ = 0;
  }

  // The run of a piece, starting at the 16.16 position of its first pixel.
  void Locate(const Piece& piece, SampleRun* run) const {
    const __m128d at = _mm_add_pd(_mm_add_pd(_mm_mul_pd(perGrid_, _mm_set1_pd(piece.grid + 0.5)),
                                             _mm_mul_pd(perRow_, _mm_set1_pd(piece.y + 0.5))),
                                  constant_);
    const int offset = piece.x - piece.grid;
    run->dst = target_.Row(piece.y) + piece.x;
    run->n = piece.n;
    run->span.du = steps_.du;
    run->span.dv = steps_.dv;
    run->span.maxU = steps_.u.max;
    run->span.maxV = steps_.v.max;
    // FixedStart's clamp (max then min, NaN kept) and floor.
    const __m128d reach = _mm_set1_pd(SampleRuns::kReach);
    const __m128d fixed =
        _mm_min_pd(reach, _mm_max_pd(_mm_sub_pd(_mm_setzero_pd(), reach),
                                     _mm_add_pd(_mm_mul_pd(at, _mm_set1_pd(65536.0)),
                                                _mm_setr_pd(steps_.u.bias, steps_.v.bias))));
    if (_mm_movemask_pd(_mm_cmpunord_pd(fixed, fixed)) != 0) {
      // Only a map of absurd size reaches this; the plain arithmetic says
      // what it gives.
      double uv[2];
      _mm_storeu_pd(uv, at);
      run->span.u = SampleRuns::FixedStart(uv[0], steps_.u, offset, steps_.du);
      run->span.v = SampleRuns::FixedStart(uv[1], steps_.v, offset, steps_.dv);
      return;
    }
    const __m128i floors = _mm_sub_epi32(_mm_cvttpd_epi32(_mm_add_pd(fixed, _mm_set1_pd(1 << 30))),
                                         _mm_set1_epi32(1 << 30));
    run->span.u = _mm_cvtsi128_si32(floors) + offset * steps_.du;
    run->span.v = _mm_cvtsi128_si32(_mm_shuffle_epi32(floors, 1)) + offset * steps_.dv;
  }

  const __m128d perGrid_, perRow_, constant_;
  const SampleRuns::Steps& steps_;
  const ShapeRows& shapeRows_;
  SampleRuns& runs_;
  Image& target_;
  const int piecesPerRow_;
  Piece pieces_[kPieces];
  int count_ = 0;
};
#endif

}  // namespace

bool MakeMappedDraw(const Image& target, Image& picture, const std::array<Point, 4>& corners,
                    bool colorKey, const BlendParams& blend, MappedDraw* out) {
  if (!MapQuad(corners, picture.width, picture.height, &out->map)) return false;
  double top = corners[0].y, bottom = corners[0].y;
  for (const Point& corner : corners)
    top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  out->rowBegin = FirstCentreFrom(top, target.height);
  out->rowEnd = FirstCentreFrom(bottom, target.height);
  if (out->rowBegin >= out->rowEnd) return false;
  out->picture = &picture;
  out->corners = corners;
  out->bilinear = SmoothScaling();
  out->source = SampleSourceFor(picture, colorKey, ColorKey(), out->bilinear);
  out->blend = blend;
  out->edgeCount = EdgesOf(corners, target.height, &out->edges);
  const QuadMap& map = out->map;
  const int width = picture.width, height = picture.height;
  out->steady = map.affine && SampleRuns::SteadySteps(width, height, out->bilinear, map.m[0][0],
                                                      map.m[1][0], &out->steps);
  if (out->steady)
    out->shapeRows = ShapeRows(SampleShapeOf(picture, colorKey, out->bilinear),
                               Fixed(map.m[0], out->steps.u.bias),
                               Fixed(map.m[1], out->steps.v.bias), RoundsClose(map, width, height));
  return true;
}

Band RowsOf(const MappedDraw& draw, int height) {
  return ClipRows(draw.rowBegin, draw.rowEnd, height);
}

void Draw(Image& target, const MappedDraw& draw, Band band) {
  const int rowBegin = std::max(draw.rowBegin, band.top);
  const int rowEnd = std::min(draw.rowEnd, band.bottom);
  if (rowBegin >= rowEnd) return;
  const QuadMap& map = draw.map;
  const int width = draw.picture->width, height = draw.picture->height;
  SampleRuns runs(width, height, draw.bilinear, draw.source, draw.blend);
  if (draw.steady) runs.SetSteady(draw.steps);
  RowSpans spans(draw);
#if defined(__SSE2__)
  if (draw.steady) {
    SteadyRows(draw, runs, target).Draw(spans, rowBegin, rowEnd);
    return;
  }
#endif
  for (int y = rowBegin; y < rowEnd; ++y) {
    const double yc = y + 0.5;
    double left, right;
    if (!spans.At(y, yc, &left, &right)) continue;
    const int xEnd = FirstCentreFrom(right, target.width);
    for (int x = FirstCentreFrom(left, target.width); x < xEnd;) {
      const int n = std::min((x & ~(kPieceSize - 1)) + kPieceSize, xEnd) - x;
      DrawRow(map, runs, x, n, yc, target.Row(y));
      x += n;
    }
  }
}

}  // namespace kit
