// Images as handles and as draw targets: refused handles, the draw target,
// clearing and capturing.
#include <vector>

#include "render_fixture.h"

namespace render_test {
namespace {

TEST_F(RenderTest, HandlesThatNameNoImageDrawNothing) {
  const int deleted = MakeFilled(4, 4, kWhite);
  ASSERT_EQ(DeleteImage(deleted, 0), 0);
  for (int handle : {0, -1, deleted, 99999}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(DrawImage(0, 0, handle, 1), -1);
    EXPECT_EQ(DrawImageMirrored(0, 0, handle, 1), -1);
    EXPECT_EQ(DrawImageStretched(0, 0, 10, 10, handle, 1), -1);
    EXPECT_EQ(DrawImageRotated(5, 5, 2.0, 1.0, handle, 1, 0), -1);
    EXPECT_EQ(DrawImageQuad(0, 0, 9, 0, 9, 9, 0, 9, handle, 1), -1);
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 4, 4, handle, 1, 0), -1);
    EXPECT_EQ(DeleteImage(handle, 0), -1);
    EXPECT_EQ(SetDrawTarget(handle), -1);
    EXPECT_EQ(CaptureDrawTarget(0, 0, 4, 4, handle, 1), -1);
  }
  EXPECT_EQ(CountNot(kBlack), 0);
  EXPECT_EQ(CreateBlankImage(0, 5), -1);
  EXPECT_EQ(CreateBlankImage(5, -1), -1);
}

TEST_F(RenderTest, DrawingGoesToTheSelectedTarget) {
  const int canvas = CreateBlankImage(8, 8);
  const int dot = MakeFilled(2, 2, kRed);
  ASSERT_EQ(SetDrawTarget(canvas), 0);
  EXPECT_EQ(SetDrawTarget(12345), -1);  // refused: drawing stays on the canvas
  ClearDrawTarget();
  DrawImage(3, 3, dot, 0);
  EXPECT_EQ(CountNot(kBlack), 0);
  const kit::Image& image = *kit::FindImage(canvas);
  EXPECT_EQ(image.Row(0)[0], kBlack);
  EXPECT_EQ(image.Row(3)[4], kRed);
  // Once the target is deleted, drawing goes back to the back buffer.
  DeleteImage(canvas, 0);
  DrawImage(3, 3, dot, 0);
  EXPECT_EQ(Screen(3, 3), kRed);
}

// A picture drawn into after it was last drawn scaled shows its new pixels.
TEST_F(RenderTest, ScaledDrawsSeeChangesToTheirPicture) {
  const int picture = MakeFilled(4, 4, kRed);
  DrawImageRotated(10, 10, 2.0, 0.5, picture, 1, 0);
  EXPECT_EQ(Screen(10, 10), kRed);
  SetDrawTarget(picture);
  DrawRectangle(0, 0, 4, 4, kBlue, 1);
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  DrawImageRotated(10, 10, 2.0, 0.5, picture, 1, 0);
  EXPECT_EQ(Screen(10, 10), kBlue);
  CaptureDrawTarget(10, 10, 14, 14, picture, 1);
  ClearDrawTarget();
  DrawImageRotated(10, 10, 2.0, 0.5, picture, 1, 0);
  EXPECT_EQ(Screen(10, 10), kBlue);
}

TEST_F(RenderTest, CaptureCopiesTheBackBuffer) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) Screen(x, y) = 0xFF000000u | uint32_t(x) << 12 | uint32_t(y);
  const int capture = CreateBlankImage(640, 480);
  SetDrawTarget(capture);  // capturing reads the back buffer whatever the target
  ASSERT_EQ(CaptureDrawTarget(0, 0, 640, 480, capture, 1), 0);
  EXPECT_EQ(kit::FindImage(capture)->pixels, kit::BackBuffer().pixels);

  // Image pixel (i, j) takes screen pixel (-2 + i, 477 + j) where both
  // exist; the rest stays as it was (transparent black).
  const int corner = CreateBlankImage(4, 4);
  CaptureDrawTarget(-2, 477, 3, 700, corner, 1);
  const kit::Image& image = *kit::FindImage(corner);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const bool onScreen = i >= 2 && j < 3;
      EXPECT_EQ(image.Row(j)[i], onScreen ? Screen(i - 2, 477 + j) : 0u) << i << "," << j;
    }
  }
}

TEST_F(RenderTest, ClearingFillsTheTargetWithOpaqueBlack) {
  DrawRectangle(0, 0, 640, 480, kWhite, 1);
  ClearDrawTarget();
  EXPECT_EQ(CountNot(kBlack), 0);
  const int canvas = CreateBlankImage(3, 3);
  SetDrawTarget(canvas);
  ClearDrawTarget();
  for (uint32_t pixel : kit::FindImage(canvas)->pixels) EXPECT_EQ(pixel, kBlack);
}

}  // namespace
}  // namespace render_test
