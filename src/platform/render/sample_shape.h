// Where in a picture anything can be seen: the sample positions from which
// a sampler can read something not fully transparent. A pixel that samples
// only fully transparent texels leaves the target as it was, whatever the
// blend, so drawing may skip it; most sprites are drawn on a keyed or clear
// background and lose a good share of every row this way.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace kit {

// An octagon about a picture's visible cells (texels for nearest sampling,
// 2 x 2 blocks for bilinear sampling) in 16.16 sample positions as the
// sampler gets them, before it clamps them: bounds on u, v, u + v and
// u - v. Sampling clamps to the picture's edge cells, so a cell on an edge
// is taken to reach one cell further out; positions beyond that are not
// described.
struct SampleShape {
  int cellsU = 0, cellsV = 0;
  int64_t low[4] = {}, high[4] = {};
  bool empty = true;
};

// The shape of cellsU x cellsV cells, of which those where visible(x, y)
// holds can show something.
template <class Visible>
SampleShape ShapeOfCells(int cellsU, int cellsV, Visible visible) {
  SampleShape shape;
  shape.cellsU = cellsU;
  shape.cellsV = cellsV;
  auto low = [](int cell) { return (int64_t{cell} - (cell == 0)) << 16; };
  auto high = [](int cell, int cells) { return (int64_t{cell} + 1 + (cell == cells - 1)) << 16; };
  for (int y = 0; y < cellsV; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < cellsU; ++x) {
      if (!visible(x, y)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    const int64_t u0 = low(first), u1 = high(last, cellsU);
    const int64_t v0 = low(y), v1 = high(y, cellsV);
    const int64_t lows[4] = {u0, v0, u0 + v0, u0 - v1};
    const int64_t highs[4] = {u1, v1, u1 + v1, u1 - v0};
    for (int k = 0; k < 4; ++k) {
      shape.low[k] = shape.empty || lows[k] < shape.low[k] ? lows[k] : shape.low[k];
      shape.high[k] = shape.empty || highs[k] > shape.high[k] ? highs[k] : shape.high[k];
    }
    shape.empty = false;
  }
  return shape;
}

// The shape as the rows of one affine draw meet it. The positions a draw
// samples at are those of its affine map, rounded to 16.16 and stepped
// along each piece of row, so they stray from the map by a fraction of a
// texel; the shape, widened by far more than that, is taken to the target
// through the map, and a row's pixels beyond it (with a pixel of slack)
// show nothing.
class ShapeRows {
 public:
  // `u` and `v` give the 16.16 position of target point (x, y) as
  // u[0] x + u[1] y + u[2] (and v alike), before rounding. Unless
  // `roundsClose` (the draw's rounding keeps its positions within a few
  // hundred 16.16 units of these), every row is left whole.
  ShapeRows() = default;
  ShapeRows(const SampleShape& shape, const std::array<double, 3>& u,
            const std::array<double, 3>& v, bool roundsClose);

  // Narrows [*first, *end), the pixels of the row at height yc (a pixel
  // centre), to those that may show something.
  void Narrow(double yc, int* first, int* end) const {
    // Two sums at a time; the compiler keeps each pair in one register.
    auto larger = [](auto a, auto b) { return a < b ? b : a; };
    auto smaller = [](auto a, auto b) { return b < a ? b : a; };
    const Pair rows = {yc, yc};
    const Pair at[2] = {rowAt_[0] + rowStep_[0] * rows, rowAt_[1] + rowStep_[1] * rows};
    const Pair from2 = larger((low_[0] - at[0]) * perColumn_[0], (low_[1] - at[1]) * perColumn_[1]);
    const Pair to2 =
        smaller((high_[0] - at[0]) * perColumn_[0], (high_[1] - at[1]) * perColumn_[1]);
    const double from = larger(from2[0], from2[1]), to = smaller(to2[0], to2[1]);
    // Centres x + 0.5 within [from, to], with a pixel of slack each way;
    // truncation moves a negative bound a pixel, which the slack covers.
    const double limit = 1 << 30;
    const int firstIn = static_cast<int>(larger(smaller(from, limit), -limit) - 0.5) - 2;
    const int endIn = static_cast<int>(larger(smaller(to, limit), -limit) - 0.5) + 2;
    *first = std::max(*first, firstIn);
    *end = from <= to ? std::min(*end, endIn) : *first;
  }

 private:
  using Pair = double __attribute__((vector_size(16)));

  // For the sums u, v, u + v and u - v, in pairs: s = rowAt + rowStep yc +
  // (x + 0.5) / perColumn, with its bounds ordered so that `low_` limits
  // the first pixel.
  Pair rowAt_[2] = {}, rowStep_[2] = {}, perColumn_[2] = {}, low_[2] = {}, high_[2] = {};
};

}  // namespace kit
