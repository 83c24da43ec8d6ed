// Shared by the renderer suites: a clean render state and back buffer per
// test, and small pictures built from functions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/kit.h"
#include "platform/render/image.h"
#include "platform/render/render_state.h"

namespace render_test {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

inline uint32_t& Screen(int x, int y) {
  return kit::BackBuffer().Row(y)[x];
}

// A picture whose texel (x, y) is texel(x, y).
inline int MakePicture(int width, int height, const std::function<uint32_t(int, int)>& texel) {
  const int handle = CreateBlankImage(width, height);
  kit::Image* image = kit::FindImage(handle);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->Row(y)[x] = texel(x, y);
  return handle;
}

inline int MakeFilled(int width, int height, uint32_t color) {
  return MakePicture(width, height, [color](int, int) { return color; });
}

// The number of back-buffer pixels that differ from `color`.
inline int CountNot(uint32_t color) {
  int count = 0;
  for (uint32_t pixel : kit::BackBuffer().pixels) count += pixel != color;
  return count;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::ResetRenderState();
    DeleteAllImages(0);
    ClearDrawTarget();
  }
  void TearDown() override {
    kit::ResetRenderState();
    DeleteAllImages(0);
  }
};

}  // namespace render_test
