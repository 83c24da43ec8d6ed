// Scaled and turned drawing skips the pixels that can only sample fully
// transparent texels; it must never skip one that shows the picture.
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/sample_shape.h"
#include "render_fixture.h"

namespace render_test {
namespace {

constexpr uint32_t kDisc = 0xFF3070C0;
constexpr double kPi = 3.141592653589793;

// A disc off the middle of its picture, on the key colour as the game's
// sprites are drawn; `cornered` adds a visible texel in each corner, which
// leaves drawing nothing to skip.
int MakeDisc(bool cornered) {
  return MakePicture(24, 24, [cornered](int x, int y) {
    const double dx = x + 0.5 - 9, dy = y + 0.5 - 14;
    const bool corner = (x == 0 || x == 23) && (y == 0 || y == 23);
    return dx * dx + dy * dy <= 49 || (cornered && corner) ? kDisc : kGreen;
  });
}

struct Point {
  double x, y;
};

// Draws the disc both ways over the same backdrop and expects the same
// pixels, except within `reach` pixels of where the picture's corners land:
// skipping loses nothing, not even the faint edge smoothing gives the disc.
void ExpectSkippingChangesNothing(const std::function<void(int picture)>& draw,
                                  const std::array<Point, 4>& corners, double reach) {
  const int disc = MakeDisc(false), cornered = MakeDisc(true);
  auto backdrop = [](int x, int y) { return 0xFF000000u | (x * 5 + y * 3) % 256 * 0x010101u; };
  auto drawn = [&](int picture) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) Screen(x, y) = backdrop(x, y);
    draw(picture);
    return kit::BackBuffer().pixels;
  };
  const kit::PictureBuffer whole = drawn(cornered), skipped = drawn(disc);
  int shown = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool nearCorner = false;
      for (const Point& corner : corners)
        nearCorner |= std::hypot(x + 0.5 - corner.x, y + 0.5 - corner.y) < reach;
      const size_t at = static_cast<size_t>(y) * 640 + x;
      if (nearCorner) continue;
      ASSERT_EQ(skipped[at], whole[at]) << x << "," << y;
      shown += skipped[at] != backdrop(x, y);
    }
  }
  EXPECT_GT(shown, 20);
}

TEST_F(RenderTest, TurnedDrawsGiveWhatDrawingEveryPixelGives) {
  struct Turn {
    int cx, cy;
    double scale, radians;
    int mirror;
  };
  const Turn turns[] = {
      {100, 100, 1.3, 0.4, 0},    {320, 240, 0.75, 2.9, 1}, {40, 300, 2.0, kPi / 2, 0},
      {500, 50, 3.7, kPi / 4, 1}, {0, 0, 1.9, 5.1, 0},      {639, 479, 1.1, -2.2, 0},
      {200, 400, 1.0, kPi, 1},    {600, 200, 0.9, 1e-7, 0}, {300, 300, -1.6, 0.2, 0}};
  for (int blend : {BLEND_NONE, BLEND_ALPHA, BLEND_ADD}) {
    for (int smooth = 0; smooth < 2; ++smooth) {
      SetSmoothScaling(smooth);
      SetBlendMode(blend, 170);
      for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message()
                     << t.cx << "," << t.cy << " scale " << t.scale << " radians " << t.radians
                     << " mirror " << t.mirror << " smooth " << smooth << " blend " << blend);
        const double c = std::cos(t.radians) * t.scale, s = std::sin(t.radians) * t.scale;
        auto corner = [&](double u, double v) {
          return Point{t.cx + c * (u - 12) - s * (v - 12), t.cy + s * (u - 12) + c * (v - 12)};
        };
        ExpectSkippingChangesNothing(
            [&](int picture) {
              DrawImageRotated(t.cx, t.cy, t.scale, t.radians, picture, 1, t.mirror);
            },
            {corner(0, 0), corner(24, 0), corner(24, 24), corner(0, 24)}, 4 * std::fabs(t.scale));
      }
    }
  }
}

// Stretches step along one axis only, where a bound on u + v or u - v
// limits both ends alike, and quads meet the picture at other slants.
TEST_F(RenderTest, StretchedAndQuadDrawsGiveWhatDrawingEveryPixelGives) {
  SetSmoothScaling(1);
  ExpectSkippingChangesNothing(
      [](int picture) { DrawImageStretched(10, 10, 10 + 72, 10 + 48, picture, 1); },
      {{{10, 10}, {82, 10}, {82, 58}, {10, 58}}}, 12);
  ExpectSkippingChangesNothing(
      [](int picture) { DrawImageStretched(400, 300, 352, 372, picture, 1); },
      {{{400, 300}, {352, 300}, {352, 372}, {400, 372}}}, 12);
  ExpectSkippingChangesNothing(
      [](int picture) { DrawImageQuad(300, 100, 372, 124, 348, 196, 276, 172, picture, 1); },
      {{{300, 100}, {372, 124}, {348, 196}, {276, 172}}}, 14);
}

// A picture with nothing visible draws nothing, however it is turned.
TEST_F(RenderTest, FullyTransparentPicturesDrawNothing) {
  const int clear = MakePicture(16, 16, [](int, int) { return 0x00FFFFFFu; });
  const int keyed = MakeFilled(16, 16, kGreen);
  SetSmoothScaling(1);
  SetBlendMode(BLEND_ADD, 255);
  DrawImageRotated(100, 100, 2.5, 0.3, clear, 0, 0);
  DrawImageRotated(200, 100, 2.5, 0.3, keyed, 1, 0);
  EXPECT_EQ(CountNot(kBlack), 0);
}

// The bounds of a picture's visible cells reach one cell past the picture
// wherever a visible cell lies on its edge, since sampling clamps to it.
TEST(SampleShapeTest, BoundsHoldTheVisibleCellsAndReachPastEdgeCells) {
  struct Case {
    int x, y;
    int64_t low[4], high[4];  // in cells: u, v, u + v, u - v
  };
  const Case cases[] = {
      {3, 2, {3, 2, 5, 0}, {4, 3, 7, 2}},      // inside
      {0, 0, {-1, -1, -2, -2}, {1, 1, 2, 2}},  // first corner
      {7, 5, {7, 5, 12, 0}, {9, 7, 16, 4}},    // last corner
      {0, 3, {-1, 3, 2, -5}, {1, 4, 5, -2}},   // left edge
  };
  for (const Case& c : cases) {
    const kit::SampleShape shape =
        kit::ShapeOfCells(8, 6, [&](int x, int y) { return x == c.x && y == c.y; });
    ASSERT_FALSE(shape.empty);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(shape.low[k], c.low[k] << 16) << c.x << "," << c.y << " bound " << k;
      EXPECT_EQ(shape.high[k], c.high[k] << 16) << c.x << "," << c.y << " bound " << k;
    }
  }
  EXPECT_TRUE(kit::ShapeOfCells(8, 6, [](int, int) { return false; }).empty);
}

}  // namespace
}  // namespace render_test
