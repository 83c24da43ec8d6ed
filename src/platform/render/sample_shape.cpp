#include "platform/render/sample_shape.h"

namespace kit {

namespace {

// Far more than a draw's rounding moves a position, in 16.16 units.
constexpr double kMargin = 4096;

}  // namespace

ShapeRows::ShapeRows(const SampleShape& shape, const std::array<double, 3>& u,
                     const std::array<double, 3>& v, bool roundsClose) {
  const int weights[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int k = 0; k < 4; ++k) {
    const double cu = weights[k][0], cv = weights[k][1];
    const double perX = cu * u[0] + cv * v[0];
    double low = static_cast<double>(shape.low[k]) - kMargin;
    double high = static_cast<double>(shape.high[k]) + kMargin;
    if (shape.empty) low = 1e300, high = -1e300;
    Pair& rowAt = rowAt_[k / 2];
    Pair& rowStep = rowStep_[k / 2];
    Pair& perColumn = perColumn_[k / 2];
    const int lane = k % 2;
    if (perX == 0 || !roundsClose) {
      // A sum that stays the same along a row limits no pixel of it; nor
      // does one whose positions are not sure to stay close.
      perColumn[lane] = 1;
      low_[k / 2][lane] = shape.empty && roundsClose ? 1e300 : -1e300;
      high_[k / 2][lane] = shape.empty && roundsClose ? -1e300 : 1e300;
      continue;
    }
    rowAt[lane] = cu * u[2] + cv * v[2];
    rowStep[lane] = cu * u[1] + cv * v[1];
    perColumn[lane] = 1 / perX;
    low_[k / 2][lane] = perX > 0 ? low : high;
    high_[k / 2][lane] = perX > 0 ? high : low;
  }
}

}  // namespace kit
