// Making, freeing and capturing images.
#include <algorithm>

#include "platform/kit.h"
#include "platform/render/render_state.h"

int CreateBlankImage(int width, int height) {
  return kit::AddImage(kit::MakeImage(width, height));
}

int DeleteImage(int handle, int /*unused*/) {
  return kit::RemoveImage(handle) ? 0 : -1;
}

int DeleteAllImages(int /*unused*/) {
  kit::RemoveAllImages();
  return 0;
}

// Image pixel (i, j) takes back-buffer pixel (x1 + i, y1 + j) wherever both
// exist; the rest of the image is left as it was.
int CaptureDrawTarget(int x1, int y1, int x2, int y2, int handle, int /*unused*/) {
  kit::Image* image = kit::FindImage(handle);
  if (image == nullptr) return -1;
  const kit::Image& screen = kit::BackBuffer();
  const int64_t left = std::max<int64_t>(x1, 0);
  const int64_t top = std::max<int64_t>(y1, 0);
  const int64_t right = std::min<int64_t>({x2, screen.width, int64_t{x1} + image->width});
  const int64_t bottom = std::min<int64_t>({y2, screen.height, int64_t{y1} + image->height});
  if (left >= right || top >= bottom) return 0;
  for (int64_t y = top; y < bottom; ++y) {
    const uint32_t* from = screen.Row(static_cast<int>(y)) + left;
    std::copy(from, from + (right - left), image->Row(static_cast<int>(y - y1)) + (left - x1));
  }
  ++image->revision;
  return 0;
}
