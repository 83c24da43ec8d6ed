// Where pictures land: turning, scaling, mirroring, corner mapping, part
// drawing and clipping.
#include <cmath>
#include <random>
#include <vector>

#include "render_fixture.h"

namespace render_test {
namespace {

constexpr uint32_t kYellow = 0xFFFFFF00;

// Four quadrants: red top-left, blue top-right, white bottom-right, yellow
// bottom-left.
int MakeQuadrants(int size) {
  return MakePicture(size, size, [size](int x, int y) {
    const bool right = x >= size / 2, bottom = y >= size / 2;
    if (!bottom) return right ? kBlue : kRed;
    return right ? kWhite : kYellow;
  });
}

// Red at the top-left texel, blue elsewhere.
int MakeMarked(int width, int height) {
  return MakePicture(width, height, [](int x, int y) { return x == 0 && y == 0 ? kRed : kBlue; });
}

struct Marked {
  int left, top, width, height, redX, redY;
};

// The picture covers exactly that rectangle, with its red texel where given.
void ExpectMarked(const Marked& m) {
  for (int y = m.top - 2; y < m.top + m.height + 2; ++y) {
    for (int x = m.left - 2; x < m.left + m.width + 2; ++x) {
      const bool inside = x >= m.left && x < m.left + m.width && y >= m.top && y < m.top + m.height;
      const uint32_t expected = !inside ? kBlack : x == m.redX && y == m.redY ? kRed : kBlue;
      ASSERT_EQ(Screen(x, y), expected) << x << ", " << y;
    }
  }
}

constexpr double kQuarterTurn = 1.5707963267948966;

TEST_F(RenderTest, TurnsClockwiseAboutTheCentreAndReflectsForNegativeScales) {
  struct Case {
    double scale, radians;
    int mirror;
    Marked expected;
  };
  const Case cases[] = {
      {1.0, 0, 0, {98, 99, 4, 2, 98, 99}},               // centre at (width / 2, height / 2)
      {1.0, kQuarterTurn, 0, {99, 98, 2, 4, 100, 98}},   // top-left turns to top-right
      {1.0, 0, 1, {98, 99, 4, 2, 101, 99}},              // mirrored within its rectangle
      {1.0, kQuarterTurn, 1, {99, 98, 2, 4, 100, 101}},  // mirrored, then turned
      {-1.0, 0, 0, {98, 99, 4, 2, 101, 100}},            // a half turn
      {-1.0, kQuarterTurn, 0, {99, 98, 2, 4, 99, 101}},
      {2.0, 0, 0, {96, 98, 8, 4, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << c.scale << " radians " << c.radians << " mirror " << c.mirror);
    ClearDrawTarget();
    const int picture = MakeMarked(4, 2);
    DrawImageRotated(100, 100, c.scale, c.radians, picture, 0, c.mirror);
    if (c.expected.redX < 0) {
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Screen(96 + x, 98 + y), kRed);
      EXPECT_EQ(CountNot(kBlack), 32);
      continue;
    }
    ExpectMarked(c.expected);
  }
}

TEST_F(RenderTest, OddSizedPicturesCentreOnAWholeTexel) {
  DrawImageRotated(50, 50, 1.0, 0, MakeMarked(5, 3), 0, 0);
  ExpectMarked({48, 49, 5, 3, 48, 49});
}

TEST_F(RenderTest, AHalfTurnEqualsANegativeScale) {
  const int picture = MakeQuadrants(16);
  DrawImageRotated(100, 100, -2.0, 0.3, picture, 0, 0);
  const kit::PictureBuffer reflected = kit::BackBuffer().pixels;
  ClearDrawTarget();
  DrawImageRotated(100, 100, 2.0, 0.3 + 3.141592653589793, picture, 0, 0);
  EXPECT_EQ(kit::BackBuffer().pixels, reflected);
}

// The work of a scaled draw is bounded by the screen, not by the picture's
// scaled size; a vanishing scale draws next to nothing.
TEST_F(RenderTest, EnormousAndTinyScalesStayBoundedByTheScreen) {
  const int picture = MakeQuadrants(128);
  DrawImageRotated(320, 240, -85.0, 0.0, picture, 0, 0);
  EXPECT_EQ(CountNot(kBlack), 640 * 480);
  EXPECT_EQ(Screen(0, 0), kWhite);  // a half turn: bottom-right shows top-left
  EXPECT_EQ(Screen(639, 479), kRed);
  ClearDrawTarget();
  DrawImageRotated(320, 240, 1e12, 0.7, picture, 0, 0);
  EXPECT_EQ(CountNot(kBlack), 640 * 480);
  ClearDrawTarget();
  DrawImageRotated(320, 240, 1e-12, 0.7, picture, 0, 0);
  DrawImageRotated(320, 240, 0.0, 0.7, picture, 0, 0);
  DrawImageRotated(320, 240, NAN, 0.7, picture, 0, 0);
  EXPECT_LE(CountNot(kBlack), 1);
}

TEST_F(RenderTest, QuadMapsTheCornersInOrder) {
  const int picture = MakeQuadrants(4);
  // A quarter turn: top-left to the top-right corner, and so on round.
  DrawImageQuad(14, 10, 14, 14, 10, 14, 10, 10, picture, 0);
  const uint32_t expected[4][4] = {{kYellow, kYellow, kRed, kRed},
                                   {kYellow, kYellow, kRed, kRed},
                                   {kWhite, kWhite, kBlue, kBlue},
                                   {kWhite, kWhite, kBlue, kBlue}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Screen(10 + x, 10 + y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(CountNot(kBlack), 16);

  ClearDrawTarget();
  DrawImageQuad(100, 100, 140, 100, 160, 140, 80, 140, picture, 0);  // a trapezoid
  EXPECT_EQ(Screen(101, 101), kRed);
  EXPECT_EQ(Screen(138, 101), kBlue);
  EXPECT_EQ(Screen(157, 138), kWhite);
  EXPECT_EQ(Screen(83, 138), kYellow);
  EXPECT_EQ(Screen(98, 101), kBlack);
  EXPECT_EQ(Screen(141, 101), kBlack);
}

TEST_F(RenderTest, DegenerateQuadsDrawNothing) {
  const int picture = MakeQuadrants(4);
  EXPECT_EQ(DrawImageQuad(10, 10, 10, 10, 10, 10, 10, 10, picture, 0), 0);  // a point
  EXPECT_EQ(DrawImageQuad(0, 0, 10, 10, 20, 20, 30, 30, picture, 0), 0);    // a line
  EXPECT_EQ(DrawImageQuad(0, 0, 20, 20, 20, 0, 0, 20, picture, 0), 0);      // crossed
  EXPECT_EQ(DrawImageQuad(0, 0, 20, 0, 5, 5, 0, 20, picture, 0), 0);        // dented
  EXPECT_EQ(CountNot(kBlack), 0);
}

// Texel (x, y) of the sheet encodes x in red and y in blue.
uint32_t SheetTexel(int x, int y) {
  return 0xFF008000u | uint32_t(x * 16) << 16 | y;
}
int MakeSheet(int width, int height) {
  return MakePicture(width, height, SheetTexel);
}

TEST_F(RenderTest, PartDrawingClipsTheSourceAndMirrorsInPlace) {
  const int sheet = MakeSheet(8, 2);
  // Two columns past the right edge draw nothing; mirrored they are missing
  // on the left instead.
  DrawImagePart(10, 10, 6, 0, 4, 2, sheet, 0, 0);
  DrawImagePart(20, 10, 6, 0, 4, 2, sheet, 0, 1);
  DrawImagePart(30, 10, -2, 1, 4, 5, sheet, 0, 0);
  const uint32_t rows[3][4] = {
      {SheetTexel(6, 0), SheetTexel(7, 0), kBlack, kBlack},
      {kBlack, kBlack, SheetTexel(7, 0), SheetTexel(6, 0)},
      {kBlack, kBlack, SheetTexel(0, 1), SheetTexel(1, 1)},
  };
  for (int i = 0; i < 3; ++i)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Screen(10 * (i + 1) + x, 10), rows[i][x]) << i << x;
  EXPECT_EQ(Screen(10, 11), SheetTexel(6, 1));
  EXPECT_EQ(Screen(23, 11), SheetTexel(6, 1));
  EXPECT_EQ(Screen(32, 11), kBlack);  // the source ends at the sheet's last row
  EXPECT_EQ(CountNot(kBlack), 4 + 4 + 2);
  EXPECT_EQ(DrawImagePart(0, 0, 8, 0, 4, 2, sheet, 0, 0), 0);
  EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 0, 2, sheet, 0, 0), 0);
  EXPECT_EQ(CountNot(kBlack), 4 + 4 + 2);
}

// Against a pixel-by-pixel model: every placement across every edge and
// corner of the screen, plain and mirrored.
TEST_F(RenderTest, UnscaledDrawsClipAtEveryEdge) {
  const int sheet = MakeSheet(6, 5);
  const int places[] = {-7, -6, -3, 0, 300, 634, 637, 640};
  for (int mirror = 0; mirror < 2; ++mirror) {
    for (int px : places) {
      for (int py : {-6, -2, 200, 477, 480}) {
        ClearDrawTarget();
        (mirror ? DrawImageMirrored : DrawImage)(px, py, sheet, 0);
        int drawn = 0;
        for (int y = std::max(py, 0); y < std::min(py + 5, 480); ++y) {
          for (int x = std::max(px, 0); x < std::min(px + 6, 640); ++x) {
            const int tx = mirror ? 5 - (x - px) : x - px;
            ASSERT_EQ(Screen(x, y), SheetTexel(tx, y - py)) << px << "," << py << " " << mirror;
            ++drawn;
          }
        }
        ASSERT_EQ(CountNot(kBlack), drawn) << px << "," << py;
      }
    }
  }
}

// A scaled draw across an edge of the screen shows the same pixels as the
// same draw made whole on a larger target (moved by a whole number of the
// 256-pixel pieces in which rows are sampled).
TEST_F(RenderTest, ScaledDrawsClipAtEveryEdge) {
  const int picture = MakeQuadrants(32);
  const int margin = 256;
  const int large = CreateBlankImage(640 + 2 * margin, 480 + 2 * margin);
  for (int smooth = 0; smooth < 2; ++smooth) {
    SetSmoothScaling(smooth);
    for (int cx : {-40, 0, 320, 639, 700}) {
      for (int cy : {-40, 0, 479, 520}) {
        SCOPED_TRACE(testing::Message() << cx << "," << cy << " smooth " << smooth);
        SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
        ClearDrawTarget();
        DrawImageRotated(cx, cy, 3.7, 0.9, picture, 1, 1);
        SetDrawTarget(large);
        ClearDrawTarget();
        DrawImageRotated(cx + margin, cy + margin, 3.7, 0.9, picture, 1, 1);
        const kit::Image& whole = *kit::FindImage(large);
        int drawn = 0;
        for (int y = 0; y < 480; ++y) {
          for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(Screen(x, y), whole.Row(y + margin)[x + margin]) << x << "," << y;
            drawn += Screen(x, y) != kBlack;
          }
        }
        if (cx >= 0 && cx < 640 && cy >= 0 && cy < 480) {
          EXPECT_GT(drawn, 1000);
        }
      }
    }
  }
}

TEST_F(RenderTest, StretchingScalesMirrorsAndFlips) {
  const int picture = MakeQuadrants(2);
  DrawImageStretched(10, 10, 14, 14, picture, 0);
  DrawImageStretched(24, 10, 20, 14, picture, 0);  // x2 < x1 mirrors
  DrawImageStretched(30, 14, 34, 10, picture, 0);  // y2 < y1 flips
  const uint32_t expected[3][2][2] = {{{kRed, kBlue}, {kYellow, kWhite}},
                                      {{kBlue, kRed}, {kWhite, kYellow}},
                                      {{kYellow, kWhite}, {kRed, kBlue}}};
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Screen(10 * (i + 1) + x, 10 + y), expected[i][y / 2][x / 2]) << i;
  EXPECT_EQ(CountNot(kBlack), 48);
  EXPECT_EQ(DrawImageStretched(50, 50, 50, 60, picture, 0), 0);
  EXPECT_EQ(CountNot(kBlack), 48);
}

TEST_F(RenderTest, SmoothScalingBlendsWhereNearestRepeats) {
  const int picture = MakePicture(2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
  DrawImageStretched(0, 0, 8, 1, picture, 0);
  SetSmoothScaling(1);
  DrawImageStretched(0, 1, 8, 2, picture, 0);
  int between = 0;
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Screen(x, 0), x < 4 ? kBlack : kWhite);
    const uint32_t level = Screen(x, 1) & 0xFF;
    EXPECT_EQ(Screen(x, 1), 0xFF000000u | level * 0x010101u);
    if (x > 0) {
      EXPECT_GE(level, Screen(x - 1, 1) & 0xFF);
    }
    between += level != 0 && level != 255;
  }
  EXPECT_EQ(Screen(0, 1), kBlack);
  EXPECT_EQ(Screen(7, 1), kWhite);
  EXPECT_GE(between, 3);
}

// With smoothing on, whatever draws a picture at its own size on whole
// pixels copies it exactly, including a turn by the game's "angle 0"
// (256 steps of 0.0245436875, a hair short of a full turn).
TEST_F(RenderTest, UnscaledDrawsCopyExactlyWithSmoothingOn) {
  std::mt19937 random(7);
  const int odd = MakePicture(13, 7, [&](int, int) { return 0xFF000000u | (random() & 0xFFFFFF); });
  const int even =
      MakePicture(64, 64, [&](int, int) { return 0xFF000000u | (random() & 0xFFFFFF); });
  SetSmoothScaling(1);
  DrawImage(10, 10, odd, 0);
  DrawImageRotated(36, 13, 1.0, 0, odd, 0, 0);
  DrawImageStretched(50, 10, 63, 17, odd, 0);
  DrawImageQuad(70, 10, 83, 10, 83, 17, 70, 17, odd, 0);
  DrawImagePart(90, 10, 0, 0, 13, 7, odd, 0, 0);
  DrawImageRotated(232, 132, 1.0, 256 * 0.0245436875, even, 0, 0);
  const kit::Image& picture = *kit::FindImage(odd);
  for (int left : {10, 30, 50, 70, 90})
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(Screen(left + x, 10 + y), picture.Row(y)[x]) << left << ": " << x << "," << y;
  const kit::Image& big = *kit::FindImage(even);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(Screen(200 + x, 100 + y), big.Row(y)[x]) << x << "," << y;
}

}  // namespace
}  // namespace render_test
