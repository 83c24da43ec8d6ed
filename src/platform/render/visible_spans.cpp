/*
 * Records, for each picture row, the ranges of texels with nonzero alpha. BlendVisibleRow blends
 * only those ranges while the record matches the picture's revision, and the whole row otherwise.
 */
#include "platform/render/visible_spans.h"

#include <algorithm>

namespace kit {

namespace {

// Shorter clear stretches cost less to blend than to step over.
constexpr int kLeastSkipped = 16;

void MakeSpans(const Image& picture, VisibleSpans& spans) {
  // With one entry more than there are rows, row y's span pairs run from rowStart[y] to rowStart[y
  // + 1].
  spans.rowStart.resize(static_cast<size_t>(picture.height) + 1);
  spans.bounds.clear();
  for (int y = 0; y < picture.height; ++y) {
    spans.rowStart[y] = static_cast<uint32_t>(spans.bounds.size() / 2);
    const uint32_t* row = picture.Row(y);
    int begin = -1, end = 0;
    for (int x = 0; x < picture.width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      // A clear gap of kLeastSkipped texels or more closes the span. Visible texels 0 to 3 and
      // then 20 leave a gap of 16 and give [0, 4) and [20, ...), while a visible texel at 19 keeps
      // one span.
      if (begin >= 0 && x - end >= kLeastSkipped) {
        spans.bounds.push_back(static_cast<uint16_t>(begin));
        spans.bounds.push_back(static_cast<uint16_t>(end));
        begin = -1;
      }
      if (begin < 0) begin = x;
      end = x + 1;
    }
    if (begin < 0) continue;
    spans.bounds.push_back(static_cast<uint16_t>(begin));
    spans.bounds.push_back(static_cast<uint16_t>(end));
  }
  spans.rowStart[picture.height] = static_cast<uint32_t>(spans.bounds.size() / 2);
  spans.ready = true;
}

bool UpToDate(const Image& picture) {
  return picture.visible.ready && picture.visible.revision == picture.revision;
}

}  // namespace

void PrepareVisibleSpans(Image& picture) {
  VisibleSpans& spans = picture.visible;
  if (UpToDate(picture)) return;
  // A new revision is only noted here. The spans are made when the same revision comes back on a
  // later draw.
  if (!spans.seen || spans.revision != picture.revision) {
    spans.revision = picture.revision;
    spans.seen = true;
    spans.ready = false;
    return;
  }
  MakeSpans(picture, spans);
}

void BlendVisibleRow(uint32_t* dst, const Image& picture, int row, int x, int n,
                     const BlendParams& blend) {
  const auto& blendRow = Kernels().blendRow;
  const uint32_t* src = picture.Row(row);
  if (!UpToDate(picture)) return blendRow(dst, src + x, n, blend);
  const VisibleSpans& spans = picture.visible;
  const int end = x + n;
  for (uint32_t k = spans.rowStart[row]; k < spans.rowStart[row + 1]; ++k) {
    // Each span is cut to [x, x + n). With x 10, n 30 and span [35, 60), pixels 35 to 39 go to dst
    // + 25.
    const int from = std::max<int>(spans.bounds[2 * k], x);
    const int to = std::min<int>(spans.bounds[2 * k + 1], end);
    if (from < to) blendRow(dst + (from - x), src + from, to - from, blend);
  }
}

}  // namespace kit
