/*
 * Holds every image behind a handle, keeps a running total of the file pixels they were decoded
 * from, and makes the one back buffer on first use. Every call that hands out, adds or removes an
 * image first finishes the queued draws, so nothing a waiting draw reads changes under it;
 * ImageToDraw and BackBufferToDraw skip that step, for the renderer itself.
 */
#include <algorithm>

#include "platform/handle_table.h"
#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/image.h"

namespace kit {

namespace {

HandleTable<Image>& Images() {
  static HandleTable<Image> images;
  return images;
}

// Added to only when Add returns a positive handle, taken off as each image is removed, and reset
// to zero by RemoveAllImages.
uint64_t g_heldFilePixels = 0;

}  // namespace

std::unique_ptr<Image> MakeImage(int width, int height) {
  std::unique_ptr<Image> image = MakeImageToFill(width, height);
  if (image) std::fill(image->pixels.begin(), image->pixels.end(), 0u);
  return image;
}

std::unique_ptr<Image> MakeImageToFill(int width, int height) {
  // Refused before resize, so the product is at most 8192 x 8192.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->pixels.resize(static_cast<size_t>(width) * height);
  return image;
}

int AddImage(std::unique_ptr<Image> image) {
  if (!image) return -1;
  FinishQueuedDraws();
  const uint64_t filePixels = image->filePixels;
  const int handle = Images().Add(std::move(image));
  if (handle > 0) g_heldFilePixels += filePixels;
  return handle;
}

Image* FindImage(int handle) {
  FinishQueuedDraws();
  return ImageToDraw(handle);
}

bool RemoveImage(int handle) {
  FinishQueuedDraws();
  std::unique_ptr<Image> removed = Images().Remove(handle);
  if (!removed) return false;
  g_heldFilePixels -= removed->filePixels;
  return true;
}

void RemoveAllImages() {
  FinishQueuedDraws();
  Images().Clear();
  g_heldFilePixels = 0;
}

uint64_t HeldFilePixels() {
  return g_heldFilePixels;
}

Image& BackBuffer() {
  FinishQueuedDraws();
  return BackBufferToDraw();
}

Image* ImageToDraw(int handle) {
  return Images().Find(handle);
}

Image& BackBufferToDraw() {
  // Made once, at the first call, as opaque black.
  static Image backBuffer = [] {
    Image image;
    image.width = KIT_SCREEN_WIDTH;
    image.height = KIT_SCREEN_HEIGHT;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFF000000u);
    return image;
  }();
  return backBuffer;
}

}  // namespace kit
