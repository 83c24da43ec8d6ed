// Picture decoding by content: PNG, JPEG, BMP and TGA, whatever the file is
// called. Every decoder checks the declared size against the bytes present
// and kMaxImageSide before it allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace kit {

// The decoded picture, or null with a short reason in *error.
std::unique_ptr<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error);

}  // namespace kit
