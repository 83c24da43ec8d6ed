// The one home of the stb_image implementation, cut down to the two formats
// it decodes for us and kept private to this file.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/image/decoders.h"
#include "platform/render/picture_memory.h"

namespace {

// stb's buffers are as large as the picture: they come from the pictures'
// memory, whose pages are in already, not from fresh heap. Each block
// carries its size in a header of one cache line, for the free.
constexpr size_t kStbHeader = 64;

// Null when memory has run out, which stb reports as a decoding error.
void* StbAllocate(size_t bytes) {
  char* block = nullptr;
  try {
    block = static_cast<char*>(kit::AllocatePictureMemory(bytes + kStbHeader));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::memcpy(block, &bytes, sizeof bytes);
  return block + kStbHeader;
}

void StbFree(void* memory) {
  if (memory == nullptr) return;
  char* block = static_cast<char*>(memory) - kStbHeader;
  size_t bytes = 0;
  std::memcpy(&bytes, block, sizeof bytes);
  kit::FreePictureMemory(block, bytes + kStbHeader);
}

// stb asks for one; BMP and TGA decoding never grows a buffer.
[[maybe_unused]] void* StbReallocate(void* memory, size_t oldBytes, size_t newBytes) {
  void* moved = StbAllocate(newBytes);
  if (moved == nullptr) return nullptr;
  if (memory != nullptr) std::memcpy(moved, memory, std::min(oldBytes, newBytes));
  StbFree(memory);
  return moved;
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
#define STBI_MALLOC(bytes) StbAllocate(bytes)
#define STBI_REALLOC_SIZED(memory, oldBytes, newBytes) StbReallocate(memory, oldBytes, newBytes)
#define STBI_FREE(memory) StbFree(memory)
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
