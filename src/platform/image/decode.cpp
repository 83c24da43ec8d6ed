/*
 * Picks a decoder by the data's leading bytes: PNG, JPEG and BMP signatures are tried first, and
 * TGA, which has no signature, only after them. It also holds the side cap that every decoder
 * checks, and builds the reason text for that cap only when the caller asks for one.
 */
#include "platform/image/decode.h"

#include <cinttypes>
#include <cstdio>

#include "platform/image/decoders.h"

namespace kit {

bool FitsPictureCap(uint64_t width, uint64_t height, const char* format, std::string* error) {
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return true;
  if (error != nullptr) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "%s too large: %" PRIu64 " x %" PRIu64 ", a picture may be at most %d x %d",
                  format, width, height, kMaxPictureSide, kMaxPictureSide);
    *error = text;
  }
  return false;
}

std::unique_ptr<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error) {
  std::string ignored;
  // With these two steps, decoders may always write *error, and null data counts as empty so no
  // signature check reads through it.
  if (error == nullptr) error = &ignored;
  if (data == nullptr) size = 0;
  if (HasPngSignature(data, size)) return DecodePng(data, size, error);
  if (HasJpegSignature(data, size)) return DecodeJpeg(data, size, error);
  if (HasBmpSignature(data, size)) return DecodeBmp(data, size, error);
  if (IsConsistentTga(data, size)) return DecodeTga(data, size, error);
  *error = "not a PNG, JPEG, BMP or TGA picture";
  return nullptr;
}

}  // namespace kit
