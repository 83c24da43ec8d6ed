// Boxes, lines, circles and pixels: which pixels they cover, clipped, each
// blended once.
#include <climits>
#include <set>
#include <utility>

#include "render_fixture.h"

namespace render_test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Gathers every pixel of the 640x480 screen that is no longer black, so each test compares exact
// coverage; it relies on the screen starting black and on each ClearDrawTarget between cases.
PixelSet Lit() {
  PixelSet lit;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (Screen(x, y) != kBlack) lit.insert({x, y});
  return lit;
}

// Corners (2,3) and (5,5) cover x 2 to 4 and y 3 to 4: six pixels, the far edges left out.
TEST_F(RenderTest, BoxesCoverTheHalfOpenRectangle) {
  DrawRectangle(2, 3, 5, 5, kWhite, 1);
  EXPECT_EQ(Lit(), (PixelSet{{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
  ClearDrawTarget();
  // With the fill flag at 0 only the border of the 4x4 box is lit: twelve pixels, the inner four
  // left dark.
  DrawRectangle(10, 10, 14, 14, kWhite, 0);
  EXPECT_EQ(Lit(), (PixelSet{{10, 10},
                             {11, 10},
                             {12, 10},
                             {13, 10},
                             {10, 11},
                             {13, 11},
                             {10, 12},
                             {13, 12},
                             {10, 13},
                             {11, 13},
                             {12, 13},
                             {13, 13}}));
  ClearDrawTarget();
  // A box with no width draws nothing, whether its x corners are equal or given in reverse order.
  DrawRectangle(5, 5, 5, 9, kWhite, 1);
  DrawRectangle(9, 5, 5, 9, kWhite, 1);
  EXPECT_TRUE(Lit().empty());
  // A box past every edge clips to cover the whole screen.
  DrawRectangle(-10, -10, 650, 490, kWhite, 1);
  EXPECT_EQ(CountNot(kWhite), 0);
}

// Under additive blending a pixel drawn twice would show twice as bright.
TEST_F(RenderTest, OutlinesBlendEachPixelOnce) {
  SetBlendMode(BLEND_ADD, 255);
  // A pixel added twice would read 200 per channel instead of 100, so any pixel other than black
  // or this grey means a double blend.
  const uint32_t grey = PackScreenColor(100, 100, 100);
  DrawRectangle(10, 10, 20, 16, grey, 0);
  DrawCircleShape(100, 100, 9, grey, 0);
  DrawCircleShape(200, 100, 9, grey, 1);
  DrawLineSegment(300, 300, 340, 310, grey);
  for (uint32_t pixel : kit::BackBuffer().pixels) ASSERT_TRUE(pixel == kBlack || pixel == grey);
}

TEST_F(RenderTest, LinesIncludeBothEndsWhicheverWayTheyRun) {
  // From (0,0) to (4,2): one pixel per x step, both ends included, and the reversed line gives the
  // same set.
  DrawLineSegment(0, 0, 4, 2, kWhite);
  const PixelSet expected{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
  EXPECT_EQ(Lit(), expected);
  ClearDrawTarget();
  DrawLineSegment(4, 2, 0, 0, kWhite);
  EXPECT_EQ(Lit(), expected);
  ClearDrawTarget();
  DrawLineSegment(7, 7, 7, 7, kWhite);
  EXPECT_EQ(Lit(), (PixelSet{{7, 7}}));
  ClearDrawTarget();
  DrawLineSegment(3, 9, 3, 5, kWhite);
  EXPECT_EQ(Lit(), (PixelSet{{3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}}));
}

// Only the part on the screen is walked, however long the line.
TEST_F(RenderTest, LinesOfAnyLengthClipToTheScreen) {
  DrawLineSegment(INT_MIN, 5, INT_MAX, 5, kWhite);
  DrawLineSegment(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite);
  // This line keeps x + y = 695, so (216,479) and (639,56) lie on it while (215,479), at 694, does
  // not.
  DrawLineSegment(-5, 700, 700, -5, kWhite);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(Screen(x, 5), kWhite);
  EXPECT_EQ(Screen(100, 100), kWhite);
  EXPECT_EQ(Screen(479, 479), kWhite);
  EXPECT_EQ(Screen(216, 479), kWhite);
  EXPECT_EQ(Screen(639, 56), kWhite);
  EXPECT_EQ(Screen(215, 479), kBlack);
}

TEST_F(RenderTest, CirclesAreSymmetricRingsAndDiscs) {
  DrawCircleShape(50, 50, 3, kWhite, 0);
  const PixelSet ring = Lit();
  for (auto [x, y] : ring) {
    // The centre lies on the diagonal, so the ring must mirror across x = 50, across y = 50 and
    // across the diagonal.
    EXPECT_TRUE(ring.count({100 - x, y}) && ring.count({x, 100 - y}) && ring.count({y, x}));
    const int dx = x - 50, dy = y - 50;
    EXPECT_LE(dx * dx + dy * dy, 3 * 3 + 3);
    EXPECT_GE(dx * dx + dy * dy, 2 * 2);
  }
  EXPECT_TRUE(ring.count({53, 50}) && ring.count({50, 47}));
  EXPECT_FALSE(ring.count({50, 50}));
  ClearDrawTarget();
  DrawCircleShape(50, 50, 3, kWhite, 1);
  EXPECT_EQ(Lit().size(), 37u);  // the pixels within 3.5 of the centre
  ClearDrawTarget();
  // A radius of zero or less draws nothing, filled or not.
  DrawCircleShape(50, 50, 0, kWhite, 1);
  DrawCircleShape(50, 50, -4, kWhite, 0);
  EXPECT_TRUE(Lit().empty());
  DrawCircleShape(320, 240, INT_MAX, kWhite, 1);
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(RenderTest, PixelsOffTheScreenAreIgnored) {
  for (int x : {-1, 0, 639, 640})
    for (int y : {-1, 0, 479, 480}) PlotPixel(x, y, PackScreenColor(300, -5, 128));
  EXPECT_EQ(Lit(), (PixelSet{{0, 0}, {639, 0}, {0, 479}, {639, 479}}));
  // The colour's components are clamped: 300 becomes 255 and -5 becomes 0.
  EXPECT_EQ(Screen(0, 0), 0xFFFF0080u);
}

}  // namespace
}  // namespace render_test
