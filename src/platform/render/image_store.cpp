#include <algorithm>
#include <map>

#include "platform/handle_table.h"
#include "platform/kit.h"
#include "platform/render/image.h"

namespace kit {

namespace {

// Pixel buffers of deleted images, kept for the next image they can hold. A
// resource load frees one whole set and loads the next; memory the program
// already has costs it far less than fresh pages, which the system hands
// over one fault at a time. Game thread only, like the store.
class PixelPool {
 public:
  // A buffer of `count` pixels: the smallest kept one that holds them
  // without wasting more than their size, else a new (zeroed) one. `clear`
  // zeroes a kept one.
  std::vector<uint32_t> Take(size_t count, bool clear) {
    auto kept = buffers_.lower_bound(count);
    if (kept == buffers_.end() || kept->first > 2 * count) return std::vector<uint32_t>(count);
    std::vector<uint32_t> pixels = std::move(kept->second);
    bytes_ -= kept->first * sizeof(uint32_t);
    buffers_.erase(kept);
    // Within the capacity: nothing moves.
    pixels.resize(count);
    if (clear) std::fill(pixels.begin(), pixels.end(), 0u);
    return pixels;
  }

  void Give(std::vector<uint32_t> pixels) {
    const size_t bytes = pixels.capacity() * sizeof(uint32_t);
    if (bytes == 0 || bytes_ + bytes > kMaxBytes) return;
    bytes_ += bytes;
    buffers_.emplace(pixels.capacity(), std::move(pixels));
  }

 private:
  // Far above what a battle set holds; only a pathological run of ever new
  // sizes reaches it, and then the buffers beyond it are freed.
  static constexpr size_t kMaxBytes = size_t{256} << 20;

  // By capacity.
  std::multimap<size_t, std::vector<uint32_t>> buffers_;
  size_t bytes_ = 0;
};

HandleTable<Image>& Images() {
  static HandleTable<Image> images;
  return images;
}

PixelPool& Pool() {
  static PixelPool pool;
  return pool;
}

std::unique_ptr<Image> MakeImageWith(int width, int height, bool clear) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->pixels = Pool().Take(static_cast<size_t>(width) * height, clear);
  return image;
}

}  // namespace

std::unique_ptr<Image> MakeImage(int width, int height) {
  return MakeImageWith(width, height, true);
}

std::unique_ptr<Image> MakeImageForOverwrite(int width, int height) {
  return MakeImageWith(width, height, false);
}

void RecycleImage(std::unique_ptr<Image> image) {
  if (image) Pool().Give(std::move(image->pixels));
}

int AddImage(std::unique_ptr<Image> image) {
  if (!image) return -1;
  return Images().Add(std::move(image));
}

Image* FindImage(int handle) {
  return Images().Find(handle);
}

bool RemoveImage(int handle) {
  std::unique_ptr<Image> image = Images().Remove(handle);
  if (!image) return false;
  RecycleImage(std::move(image));
  return true;
}

void RemoveAllImages() {
  Images().ForEach([](int, Image& image) { Pool().Give(std::move(image.pixels)); });
  Images().Clear();
}

Image& BackBuffer() {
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
