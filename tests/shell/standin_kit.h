// The kit on its headless backend, started once per test process in the
// stand-in game directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "support/standin_data.h"

inline void UseStandinKit(const std::string& dir = testing_support::StandinDataDir()) {
  static bool started = false;
  kit::SetStartDirectory(dir);
  if (started) return;
  kit::headless::UseHeadlessBackend({});
  started = StartKit() == 0;
}

inline bool IsLoaded(int32_t handle) {
  return kit::FindImage(handle) != nullptr;
}

// The colour (0xRRGGBB) of a pixel of a loaded image, or 0xFFFFFFFF when the
// handle names none.
inline uint32_t ImagePixel(int32_t handle, int x, int y) {
  const kit::Image* image = kit::FindImage(handle);
  if (image == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height)
    return 0xFFFFFFFF;
  return image->Row(y)[x] & 0xFFFFFF;
}

inline uint32_t ScreenPixel(int x, int y) {
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
}
