// Frames saved as PNG through libpng's simplified writer.
#include <png.h>

#include "platform/headless/headless.h"

namespace kit::headless {

bool SaveFramePng(const std::vector<uint32_t>& pixels, const std::string& path) {
  constexpr size_t kPixels = size_t{KIT_SCREEN_WIDTH} * KIT_SCREEN_HEIGHT;
  if (pixels.size() != kPixels) return false;
  // The frame's alpha means nothing on screen, so the file holds RGB only.
  std::vector<png_byte> rgb(kPixels * 3);
  for (size_t i = 0; i < kPixels; ++i) {
    rgb[i * 3 + 0] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = KIT_SCREEN_WIDTH;
  image.height = KIT_SCREEN_HEIGHT;
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace kit::headless
