// The picture drawing operations of kit.h, over the two draw paths.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/render_state.h"
#include "platform/render/visible_spans.h"

namespace kit {

namespace {

// Draws into the target now or queues it; either way, later drawing
// sources made from the target are remade.
void DrawPicture(const AnyDraw& draw) {
  Image& target = DrawTarget();
  Submit(target, draw);
  MarkDrawn(target);
}

// Draws the whole picture unscaled; -1 for a handle that names no image.
int DrawWhole(int64_t x, int64_t y, int handle, int colorKey, bool flipX, bool flipY) {
  Image* picture = ImageToDraw(handle);
  if (picture == nullptr) return -1;
  BlendParams blend;
  if (!PictureBlend(colorKey != 0, &blend)) return 0;
  PrepareVisibleSpans(*picture);
  DrawPicture(BlitDraw{picture, 0, 0, picture->width, picture->height, x, y, flipX, flipY, blend});
  return 0;
}

int DrawOnto(const std::array<Point, 4>& corners, int handle, int colorKey) {
  Image* picture = ImageToDraw(handle);
  if (picture == nullptr) return -1;
  BlendParams blend;
  if (!PictureBlend(colorKey != 0, &blend)) return 0;
  MappedDraw draw;
  if (MakeMappedDraw(DrawTarget(), *picture, corners, colorKey != 0, blend, &draw))
    DrawPicture(draw);
  return 0;
}

}  // namespace

}  // namespace kit

int DrawImage(int x, int y, int handle, int colorKey) {
  return kit::DrawWhole(x, y, handle, colorKey, false, false);
}

int DrawImageMirrored(int x, int y, int handle, int colorKey) {
  return kit::DrawWhole(x, y, handle, colorKey, true, false);
}

// Reversed corners mirror (x2 < x1) or flip (y2 < y1) the picture; at its
// own size it is copied pixel for pixel.
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int colorKey) {
  const kit::Image* picture = kit::ImageToDraw(handle);
  if (picture == nullptr) return -1;
  const int64_t w = int64_t{x2} - x1, h = int64_t{y2} - y1;
  if (w == 0 || h == 0) return 0;
  if (std::llabs(w) == picture->width && std::llabs(h) == picture->height)
    return kit::DrawWhole(std::min(x1, x2), std::min(y1, y2), handle, colorKey, w < 0, h < 0);
  const double l = x1, t = y1, r = x2, b = y2;
  return kit::DrawOnto({{{l, t}, {r, t}, {r, b}, {l, b}}}, handle, colorKey);
}

// The picture's centre is the texel corner at (width / 2, height / 2), whole
// numbers: a picture of odd size drawn unturned at scale 1 still lands on
// whole pixels. A mirrored picture is flipped within its own rectangle
// before it is turned; a negative scale turns it half a turn more.
int DrawImageRotated(int cx, int cy, double scale, double radians, int handle, int colorKey,
                     int mirror) {
  const kit::Image* picture = kit::ImageToDraw(handle);
  if (picture == nullptr) return -1;
  if (scale == 0 || !std::isfinite(scale) || !std::isfinite(radians)) return 0;
  const int centreX = picture->width / 2, centreY = picture->height / 2;
  if (radians == 0 && (scale == 1 || scale == -1)) {
    const bool turned = scale < 0;
    const int64_t left = turned ? int64_t{cx} + centreX - picture->width : int64_t{cx} - centreX;
    const int64_t top = turned ? int64_t{cy} + centreY - picture->height : int64_t{cy} - centreY;
    return kit::DrawWhole(left, top, handle, colorKey, (mirror != 0) != turned, turned);
  }
  const double c = std::cos(radians) * scale, s = std::sin(radians) * scale;
  auto place = [&](double u, double v) {
    const double dx = u - centreX, dy = v - centreY;
    return kit::Point{cx + c * dx - s * dy, cy + s * dx + c * dy};
  };
  const double w = picture->width, h = picture->height;
  if (mirror != 0)
    return kit::DrawOnto({place(w, 0), place(0, 0), place(0, h), place(w, h)}, handle, colorKey);
  return kit::DrawOnto({place(0, 0), place(w, 0), place(w, h), place(0, h)}, handle, colorKey);
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                  int colorKey) {
  return kit::DrawOnto({{{double(x1), double(y1)},
                         {double(x2), double(y2)},
                         {double(x3), double(y3)},
                         {double(x4), double(y4)}}},
                       handle, colorKey);
}

// The source rectangle is clipped to the picture; what lies outside it
// draws nothing. Mirrored, the same columns land reversed in the same
// destination rectangle, so a strip missing on the right shows on the left.
int DrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                  int colorKey, int mirror) {
  kit::Image* picture = kit::ImageToDraw(handle);
  if (picture == nullptr) return -1;
  const int64_t left = std::max<int64_t>(sourceX, 0);
  const int64_t right = std::min<int64_t>(int64_t{sourceX} + width, picture->width);
  const int64_t top = std::max<int64_t>(sourceY, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{sourceY} + height, picture->height);
  if (left >= right || top >= bottom) return 0;
  kit::BlendParams blend;
  if (!kit::PictureBlend(colorKey != 0, &blend)) return 0;
  const int64_t dx = mirror != 0 ? int64_t{x} + sourceX + width - right : x + (left - sourceX);
  kit::PrepareVisibleSpans(*picture);
  kit::DrawPicture(kit::BlitDraw{picture, static_cast<int>(left), static_cast<int>(top),
                                 static_cast<int>(right - left), static_cast<int>(bottom - top), dx,
                                 y + (top - sourceY), mirror != 0, false, blend});
  return 0;
}
