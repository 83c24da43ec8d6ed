// Pictures written by korvanth-headless, read back, and the flat pictures
// the tests put in place of stand-in files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/render/image.h"

namespace testsupport {

struct Screenshot {
  std::unique_ptr<kit::Image> image;  // null when the file cannot be read
  // The pixel as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    return image->pixels[static_cast<size_t>(y) * image->width + x] & 0xFFFFFF;
  }
};

// The build tree's screenshots/ folder, where the runs keep their pictures.
std::filesystem::path ScreenshotsDir();

Screenshot LoadScreenshot(const std::filesystem::path& png);
// One pixel of a picture as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
uint32_t PixelOf(const std::filesystem::path& png, int x, int y);

// A 640 x 480 PNG of one colour (0xRRGGBB), put in place of whatever file
// or link stood at the path.
void WriteFlatPng(const std::filesystem::path& path, uint32_t rgb);

}  // namespace testsupport
