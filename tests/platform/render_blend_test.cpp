// Blend modes, amounts, picture alpha, tint and colour key against the
// blend formulas.
#include <algorithm>
#include <cmath>
#include <string>

#include "render_fixture.h"

namespace render_test {
namespace {

constexpr uint32_t kPictureRgb[4] = {0x10C080, 0xFF2040, 0x806000, 0x30F0FF};
constexpr uint32_t kBackground[4] = {0xFF204060, 0xFFF0F0F0, 0xFF000000, 0xFF80FF10};

double Channel(uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

// The formulas in real numbers: e = p * a / 255, the picture's colour
// multiplied by tint / 255; blend none applies the picture's alpha alone.
double ExpectedChannel(int mode, int amount, double d, double s, double alpha, double tint) {
  const double p = mode == BLEND_NONE ? 255 : std::min(amount, 255);
  if (p <= 0) return d;
  const double e = p * alpha / 255, st = s * tint / 255;
  switch (mode) {
    case BLEND_ADD:
      return std::min(255.0, d + st * e / 255);
    case BLEND_SUBTRACT:
      return std::max(0.0, d - st * e / 255);
    case BLEND_MULTIPLY:
      return d * (255 - (255 - st) * e / 255) / 255;
    default:
      return d * (255 - e) / 255 + st * e / 255;
  }
}

struct TintCase {
  int r, g, b;
};

TEST_F(RenderTest, EveryModeAmountAlphaAndTintFollowsTheFormulas) {
  for (int mode : {BLEND_NONE, BLEND_ALPHA, BLEND_ADD, BLEND_SUBTRACT, BLEND_MULTIPLY}) {
    for (int amount : {-1, 0, 128, 255, 300}) {
      for (uint32_t alpha : {255u, 128u}) {
        for (TintCase tint : {TintCase{255, 255, 255}, TintCase{128, 64, 255}}) {
          SCOPED_TRACE("mode " + std::to_string(mode) + " amount " + std::to_string(amount) +
                       " alpha " + std::to_string(alpha) + " tint " + std::to_string(tint.g));
          kit::ResetRenderState();
          DeleteAllImages(0);
          const int picture =
              MakePicture(4, 1, [alpha](int x, int) { return alpha << 24 | kPictureRgb[x]; });
          for (int x = 0; x < 4; ++x) Screen(x, 0) = kBackground[x];
          SetBlendMode(mode, amount);
          SetDrawTint(tint.r, tint.g, tint.b);
          ASSERT_EQ(DrawImage(0, 0, picture, 0), 0);
          // Rounding the weight and the tinted colour on the way may move a
          // result by one step; opaque, untinted pictures land exactly.
          const double tolerance = alpha == 255 && tint.g == 255 ? 0 : 1;
          const int tints[3] = {tint.b, tint.g, tint.r};
          for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Screen(x, 0) >> 24, 0xFFu) << "the back buffer stays opaque";
            for (int c = 0; c < 3; ++c) {
              const double expected =
                  ExpectedChannel(mode, amount, Channel(kBackground[x], 8 * c),
                                  Channel(kPictureRgb[x], 8 * c), alpha, tints[c]);
              EXPECT_NEAR(Channel(Screen(x, 0), 8 * c), std::round(expected), tolerance)
                  << "pixel " << x << " channel " << c;
            }
          }
        }
      }
    }
  }
}

TEST_F(RenderTest, BlendNoneCopiesAnOpaquePictureWhateverTheAmount) {
  const int picture = MakePicture(4, 1, [](int x, int) { return 0xFF000000 | kPictureRgb[x]; });
  SetBlendMode(BLEND_NONE, -20);
  DrawImage(3, 3, picture, 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Screen(3 + x, 3), 0xFF000000 | kPictureRgb[x]);
}

TEST_F(RenderTest, ShapesTakeTheBlendButNotTheTint) {
  SetDrawTint(0, 0, 0);
  SetBlendMode(BLEND_ALPHA, 128);
  for (int x = 0; x < 4; ++x) Screen(x, 0) = kBackground[x];
  DrawRectangle(0, 0, 4, 1, PackScreenColor(255, 255, 255), 1);
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(Channel(Screen(x, 0), 8 * c),
                std::round(ExpectedChannel(BLEND_ALPHA, 128, Channel(kBackground[x], 8 * c), 255,
                                           255, 255)));
  SetBlendMode(BLEND_ADD, -1);
  PlotPixel(10, 10, kWhite);
  EXPECT_EQ(Screen(10, 10), kBlack);
}

// Only the exact key colour is left out, and only with the key flag; the
// sampled path (turned, scaled) keys the same texels.
TEST_F(RenderTest, ColourKeyLeavesOutExactlyTheKeyColour) {
  const uint32_t texels[4] = {0xFF00FF00, 0xFF00FE00, 0xFF01FF00, 0xFF00FF00};
  const int picture = MakePicture(4, 1, [&](int x, int) { return texels[x]; });
  DrawImage(0, 0, picture, 1);
  DrawImage(0, 1, picture, 0);
  DrawImageRotated(2, 2, 1.0, 1e-9, picture, 1, 0);
  const uint32_t keyed[4] = {kBlack, 0xFF00FE00, 0xFF01FF00, kBlack};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Screen(x, 0), keyed[x]) << x;
    EXPECT_EQ(Screen(x, 1), texels[x]) << x;
    EXPECT_EQ(Screen(x, 2), keyed[x]) << x;
  }
  SetColorKey(0, 254, 0);
  DrawImage(0, 3, picture, 1);
  EXPECT_EQ(Screen(0, 3), kGreen);
  EXPECT_EQ(Screen(1, 3), kBlack);
}

// A keyed border seen through the bilinear filter fades the picture's edge
// into the background, without the key's green and without a dark fringe:
// red over white keeps full red everywhere and equal green and blue.
TEST_F(RenderTest, SmoothScalingFadesKeyedEdgesWithoutBleeding) {
  const int picture = MakePicture(
      8, 8, [](int x, int y) { return x == 0 || y == 0 || x == 7 || y == 7 ? kGreen : kRed; });
  DrawRectangle(0, 0, 640, 480, kWhite, 1);
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ALPHA, 255);
  DrawImageRotated(100, 100, 5.3, 0.4, picture, 1, 0);
  int reddened = 0, blended = 0;
  for (uint32_t pixel : kit::BackBuffer().pixels) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    ASSERT_EQ(r, 255u);
    ASSERT_EQ(g, b);
    reddened += g == 0;
    blended += g != 0 && g != 255;
  }
  EXPECT_GT(reddened, 25 * 25);
  EXPECT_GT(blended, 4 * 28);
}

}  // namespace
}  // namespace render_test
