#include <algorithm>
#include <array>

#include "platform/render/draw_paths.h"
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

void BlitUnscaled(Image& target, const Image& picture, int sx, int sy, int w, int h, int64_t dx,
                  int64_t dy, bool flipX, bool flipY, const BlendParams& blend) {
  const int64_t i0 = std::max<int64_t>(0, -dx);
  const int64_t i1 = std::min<int64_t>(w, target.width - dx);
  const int64_t j0 = std::max<int64_t>(0, -dy);
  const int64_t j1 = std::min<int64_t>(h, target.height - dy);
  if (i0 >= i1 || j0 >= j1) return;
  Image scratch;
  const Image& source = Source(target, picture, scratch);
  static std::array<uint32_t, kMaxImageSide> reversed;
  const int n = static_cast<int>(i1 - i0);
  const auto& blendRow = Kernels().blendRow;
  for (int64_t j = j0; j < j1; ++j) {
    const int row = static_cast<int>(flipY ? sy + h - 1 - j : sy + j);
    const uint32_t* src = source.Row(row) + sx;
    uint32_t* dst = target.Row(static_cast<int>(dy + j)) + dx + i0;
    if (flipX) {
      for (int k = 0; k < n; ++k) reversed[k] = src[w - 1 - (i0 + k)];
      blendRow(dst, reversed.data(), n, blend);
    } else {
      BlendVisibleRow(dst, source, row, sx + static_cast<int>(i0), n, blend);
    }
  }
}

}  // namespace kit
