// The one home of the stb_image implementation, cut down to the two formats
// it decodes for us and kept private to this file.
#include <cstdlib>

#include "platform/image/decoders.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

namespace kit {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

std::unique_ptr<Image> DecodeWithStb(const uint8_t* data, size_t size, std::string* error) {
  if (size > static_cast<size_t>(INT32_MAX)) {
    *error = "file too large";
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels,
                                        STBI_rgb_alpha);
  if (rgba == nullptr) {
    *error = stbi_failure_reason();
    return nullptr;
  }
  std::unique_ptr<Image> image = MakeImageToFill(width, height);
  if (image) {
    const stbi_uc* p = rgba;
    for (uint32_t& pixel : image->pixels) {
      pixel = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      p += 4;
    }
  } else {
    *error = "picture size out of range";
  }
  stbi_image_free(rgba);
  return image;
}

}  // namespace kit
