// PNG through libpng, read from memory and expanded to 8-bit BGRA, which in
// memory is the kit's 0xAARRGGBB on a little-endian machine.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/image/decoders.h"

namespace kit {

static_assert(std::endian::native == std::endian::little,
              "rows are decoded as B, G, R, A bytes straight into 0xAARRGGBB words");

namespace {

// Deflate cannot expand one byte into more than about 1032; a file that
// declares more pixel data than that is lying about its size.
constexpr uint64_t kMaxInflateRatio = 1032;
// Ancillary chunks the game never reads are skipped, but libpng still holds
// some; these keep a hostile file from making it hold much.
constexpr png_uint_32 kMaxCachedChunks = 64;
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t position;
  char message[128];
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "PNG cut short");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool FitsInFile(png_structp png, png_infop info, size_t fileSize) {
  const uint64_t width = png_get_image_width(png, info);
  const uint64_t height = png_get_image_height(png, info);
  const uint64_t bitsPerPixel =
      uint64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
  const uint64_t rawBytes = height * (1 + (width * bitsPerPixel + 7) / 8);
  return rawBytes <= fileSize * kMaxInflateRatio;
}

void RequestBgra(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Everything that needs cleaning up lives in the caller, so a longjmp out of
// libpng skips no destructor.
bool ReadPng(png_structp png, png_infop info, PngReader* reader, std::unique_ptr<Image>* image,
             std::vector<png_bytep>* rows, std::string* tooLarge) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reader, ReadFromMemory);
  // The size cap is checked here, so the log can say the picture is too
  // large; libpng's own limit is only the format's.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  if (!FitsPictureCap(png_get_image_width(png, info), png_get_image_height(png, info), "PNG",
                      tooLarge))
    return false;
  if (!FitsInFile(png, info, reader->size))
    png_error(png, "PNG declares more pixels than the file can hold");
  RequestBgra(png, info);
  // png_read_image writes every pixel: an interlaced picture's seven
  // passes together cover each once.
  *image = MakeImageToFill(static_cast<int>(png_get_image_width(png, info)),
                           static_cast<int>(png_get_image_height(png, info)));
  if (!*image) png_error(png, "PNG size out of range");
  rows->resize((*image)->height);
  for (int y = 0; y < (*image)->height; ++y)
    (*rows)[y] = reinterpret_cast<png_bytep>((*image)->Row(y));
  png_read_image(png, rows->data());
  return true;
}

}  // namespace

bool HasPngSignature(const uint8_t* data, size_t size) {
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

std::unique_ptr<Image> DecodePng(const uint8_t* data, size_t size, std::string* error) {
  PngReader reader{data, size, 0, "PNG decoder failed"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "out of memory";
    return nullptr;
  }
  std::unique_ptr<Image> image;
  std::vector<png_bytep> rows;
  std::string tooLarge;
  const bool ok = ReadPng(png, info, &reader, &image, &rows, &tooLarge);
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) return image;
  *error = tooLarge.empty() ? reader.message : tooLarge;
  return nullptr;
}

}  // namespace kit
