#include "platform/image/decode.h"

#include "platform/image/decoders.h"

namespace kit {

std::unique_ptr<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error) {
  std::string ignored;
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
