#include <algorithm>
#include <array>

#include "platform/render/draws.h"
#include "platform/render/visible_spans.h"

namespace kit {

namespace {

// A picture drawn onto itself is read from a copy, so no pixel is read
// after it was written.
const Image& Source(const Image& target, const Image& picture, Image& scratch) {
  if (&target != &picture) return picture;
  scratch = picture;
  return scratch;
}

}  // namespace

Band RowsOf(const BlitDraw& draw, int height) {
  return ClipRows(draw.dy, draw.dy + draw.h, height);
}

void Draw(Image& target, const BlitDraw& draw, Band band) {
  const int64_t i0 = std::max<int64_t>(0, -draw.dx);
  const int64_t i1 = std::min<int64_t>(draw.w, target.width - draw.dx);
  const int64_t j0 = std::max<int64_t>(0, band.top - draw.dy);
  const int64_t j1 = std::min<int64_t>(draw.h, band.bottom - draw.dy);
  if (i0 >= i1 || j0 >= j1) return;
  Image scratch;
  const Image& source = Source(target, *draw.picture, scratch);
  // Each drawing thread flips into a row of its own.
  thread_local std::array<uint32_t, kMaxImageSide> reversed;
  const int n = static_cast<int>(i1 - i0);
  const auto& blendRow = Kernels().blendRow;
  for (int64_t j = j0; j < j1; ++j) {
    const int row = static_cast<int>(draw.flipY ? draw.sy + draw.h - 1 - j : draw.sy + j);
    const uint32_t* src = source.Row(row) + draw.sx;
    uint32_t* dst = target.Row(static_cast<int>(draw.dy + j)) + draw.dx + i0;
    if (draw.flipX) {
      for (int k = 0; k < n; ++k) reversed[k] = src[draw.w - 1 - (i0 + k)];
      blendRow(dst, reversed.data(), n, draw.blend);
    } else {
      BlendVisibleRow(dst, source, row, draw.sx + static_cast<int>(i0), n, draw.blend);
    }
  }
}

}  // namespace kit
