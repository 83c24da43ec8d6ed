// Lines, boxes, circles and single pixels in their own colour, under the
// current blend mode and amount (the tint and the colour key leave them
// alone). Every pixel of a shape is blended once, so additive outlines show
// no brighter corners.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/render_state.h"

namespace kit {

namespace {

// Blends the pixels x0 <= x < x1 of row y, clipped to the band and the
// target.
void FillSpan(Image& target, Band band, int64_t y, int64_t x0, int64_t x1, uint32_t color,
              const BlendParams& blend) {
  if (y < band.top || y >= band.bottom) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, target.width);
  if (x0 >= x1) return;
  Kernels().fillRow(target.Row(static_cast<int>(y)) + x0, color, static_cast<int>(x1 - x0), blend);
}

void FillBox(Image& target, Band band, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
             uint32_t color, const BlendParams& blend) {
  for (int64_t y = std::max<int64_t>(y1, band.top); y < std::min<int64_t>(y2, band.bottom); ++y)
    FillSpan(target, band, y, x1, x2, color, blend);
}

// The half-width of the disc in row dy: the pixels whose centres lie within
// radius + 1/2 of the centre, or -1 past the disc.
int64_t HalfWidth(int64_t radius, int64_t dy) {
  const int64_t room = radius * radius + radius - dy * dy;
  if (room < 0) return -1;
  int64_t w = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
  while (w * w > room) --w;
  while ((w + 1) * (w + 1) <= room) ++w;
  return w;
}

// Draws into the target now or queues it; either way, later drawing
// sources made from the target are remade.
void DrawShape(const AnyDraw& draw) {
  Image& target = DrawTarget();
  Submit(target, draw);
  MarkDrawn(target);
}

}  // namespace

Band RowsOf(const BoxDraw& draw, int height) {
  return ClipRows(draw.y1, draw.y2, height);
}

Band RowsOf(const LineDraw& draw, int height) {
  return ClipRows(std::min(draw.y1, draw.y2), std::max(draw.y1, draw.y2) + 1, height);
}

Band RowsOf(const CircleDraw& draw, int height) {
  return ClipRows(draw.cy - draw.radius, draw.cy + draw.radius + 1, height);
}

Band RowsOf(const ClearDraw& /*draw*/, int height) {
  return {0, height};
}

void Draw(Image& target, const BoxDraw& draw, Band band) {
  const int64_t x1 = draw.x1, y1 = draw.y1, x2 = draw.x2, y2 = draw.y2;
  if (draw.filled || x2 - x1 <= 2 || y2 - y1 <= 2) {
    FillBox(target, band, x1, y1, x2, y2, draw.color, draw.blend);
    return;
  }
  FillSpan(target, band, y1, x1, x2, draw.color, draw.blend);
  FillSpan(target, band, y2 - 1, x1, x2, draw.color, draw.blend);
  FillBox(target, band, x1, y1 + 1, x1 + 1, y2 - 1, draw.color, draw.blend);
  FillBox(target, band, x2 - 1, y1 + 1, x2, y2 - 1, draw.color, draw.blend);
}

// Steps along the longer axis, only over the part inside the target and
// the band, so a line of any length costs at most one screen width or
// height. The other coordinate is rounded half up from the exact line, as
// the classic incremental line would place it.
void Draw(Image& target, const LineDraw& draw, Band band) {
  int64_t x1 = draw.x1, y1 = draw.y1, x2 = draw.x2, y2 = draw.y2;
  const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
  if (steep) std::swap(x1, y1), std::swap(x2, y2);
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t majorFirst = steep ? band.top : 0;
  const int64_t majorEnd = steep ? band.bottom : target.width;
  const int64_t minorLimit = steep ? target.width : target.height;
  for (int64_t a = std::max(x1, majorFirst); a <= std::min(x2, majorEnd - 1); ++a) {
    int64_t b = y1;
    if (dx != 0) {
      // Twice the product of two 33-bit spans needs more than 64 bits.
      const __int128 twice = __int128{2} * (a - x1) * dy + dx;
      b += static_cast<int64_t>(twice / (2 * dx) - (twice % (2 * dx) < 0));
    }
    if (b < 0 || b >= minorLimit) continue;
    if (steep)
      FillSpan(target, band, a, b, b + 1, draw.color, draw.blend);
    else
      FillSpan(target, band, b, a, a + 1, draw.color, draw.blend);
  }
}

// The outline is every pixel of the disc with a neighbour outside it.
void Draw(Image& target, const CircleDraw& draw, Band band) {
  const int64_t cx = draw.cx, cy = draw.cy, radius = draw.radius;
  const int64_t first = std::max<int64_t>(-radius, band.top - cy);
  const int64_t last = std::min<int64_t>(radius, band.bottom - 1 - cy);
  for (int64_t dy = first; dy <= last; ++dy) {
    const int64_t w = HalfWidth(radius, dy);
    const int64_t inner =
        draw.filled ? w : std::min({w - 1, HalfWidth(radius, dy - 1), HalfWidth(radius, dy + 1)});
    if (inner < 0 || draw.filled) {
      FillSpan(target, band, cy + dy, cx - w, cx + w + 1, draw.color, draw.blend);
      continue;
    }
    FillSpan(target, band, cy + dy, cx - w, cx - inner, draw.color, draw.blend);
    FillSpan(target, band, cy + dy, cx + inner + 1, cx + w + 1, draw.color, draw.blend);
  }
}

void Draw(Image& target, const ClearDraw& /*draw*/, Band band) {
  std::fill(target.Row(band.top), target.Row(band.bottom), 0xFF000000u);
}

}  // namespace kit

int ClearDrawTarget() {
  kit::DrawShape(kit::ClearDraw{});
  return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color) {
  kit::BlendParams blend;
  if (!kit::ShapeBlend(&blend)) return 0;
  kit::DrawShape(kit::LineDraw{x1, y1, x2, y2, color, blend});
  return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled) {
  kit::BlendParams blend;
  if (x1 >= x2 || y1 >= y2 || !kit::ShapeBlend(&blend)) return 0;
  kit::DrawShape(kit::BoxDraw{x1, y1, x2, y2, color, filled != 0, blend});
  return 0;
}

int DrawCircleShape(int x, int y, int radius, uint32_t color, int filled) {
  kit::BlendParams blend;
  if (radius <= 0 || !kit::ShapeBlend(&blend)) return 0;
  kit::DrawShape(kit::CircleDraw{x, y, radius, color, filled != 0, blend});
  return 0;
}

int PlotPixel(int x, int y, uint32_t color) {
  kit::BlendParams blend;
  if (!kit::ShapeBlend(&blend)) return 0;
  kit::DrawShape(kit::BoxDraw{x, y, int64_t{x} + 1, int64_t{y} + 1, color, true, blend});
  return 0;
}

uint32_t PackScreenColor(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}
