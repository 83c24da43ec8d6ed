// Picture decoding by content: PNG, JPEG, BMP and TGA, whatever the file is
// called. Every decoder checks the declared size against kMaxPictureSide and
// against the bytes present before it decodes or allocates anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace kit {

// No picture of the game comes near this. A larger one is refused before it
// is decoded: a one-bit PNG of 8 KB may declare 8192 x 8192 and decode to
// 256 MB, and a data set of such files would take a minute to load.
constexpr int kMaxPictureSide = 4096;

// The pixels decoded from files that the pictures held at once may stand
// for (512 MB of them), about five times what the menu and battle sets
// come to together. Once they are reached, pictures are refused before they
// are decoded: 4096 x 4096 pictures in every file would take a quarter of a
// minute to load.
constexpr uint64_t kMaxHeldFilePixels = uint64_t{128} << 20;

// The decoded picture, or null with a short reason in *error.
std::unique_ptr<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error);

}  // namespace kit
