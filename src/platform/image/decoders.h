// The format decoders behind DecodeImage. Each checks the declared size
// against kMaxPictureSide and against what the bytes present can hold before
// it decodes, and returns null with a short reason in *error on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_order.h"
#include "platform/image/decode.h"
#include "platform/render/image.h"

namespace kit {

// False when a declared size is past kMaxPictureSide; *error (when given)
// then says the picture is too large.
bool FitsPictureCap(uint64_t width, uint64_t height, const char* format, std::string* error);

bool HasPngSignature(const uint8_t* data, size_t size);
bool HasJpegSignature(const uint8_t* data, size_t size);
bool HasBmpSignature(const uint8_t* data, size_t size);
// TGA has no signature: a file counts as TGA only when its header is
// consistent and the file holds every pixel the header declares.
bool IsConsistentTga(const uint8_t* data, size_t size);

std::unique_ptr<Image> DecodePng(const uint8_t* data, size_t size, std::string* error);
std::unique_ptr<Image> DecodeJpeg(const uint8_t* data, size_t size, std::string* error);
std::unique_ptr<Image> DecodeBmp(const uint8_t* data, size_t size, std::string* error);
// Expects a file IsConsistentTga accepted.
std::unique_ptr<Image> DecodeTga(const uint8_t* data, size_t size, std::string* error);

// BMP and TGA pixels come through one well-kept decoder; this hands it the
// bytes and packs its RGBA result.
std::unique_ptr<Image> DecodeWithStb(const uint8_t* data, size_t size, std::string* error);

}  // namespace kit
