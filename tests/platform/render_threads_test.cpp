// Drawing the back buffer on several threads gives, pixel for pixel, what
// one thread gives: every draw operation under every blend mode, and
// pictures changed while draws of them still wait (the heavy battle frame's
// run is in tests/battle_scene).
#include "support/render_threads.h"

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/render/draw_queue.h"
#include "render_fixture.h"
#include "support/headless_kit.h"

namespace render_test {
namespace {

using testsupport::FirstDifference;
using testsupport::FramePixels;
using testsupport::KeptThreadCount;
using testsupport::kThreadCounts;

class RenderThreadsTest : public RenderTest {
 protected:
  // The back buffer after the scene, drawn with that many threads from a
  // clean state and a black screen.
  static FramePixels DrawnWith(int threads, const std::function<void()>& scene) {
    kit::UseRenderThreads(threads);
    kit::ResetRenderState();
    DeleteAllImages(0);
    ClearDrawTarget();
    scene();
    return kit::BackBuffer().pixels;
  }

  // The scene gives the same pixels on 2, 3 and 4 threads as on one.
  static void ExpectSameOnEveryCount(const std::function<void()>& scene) {
    const FramePixels one = DrawnWith(1, scene);
    for (int threads : kThreadCounts)
      EXPECT_EQ(FirstDifference(one, DrawnWith(threads, scene)), "") << threads << " threads";
  }

 private:
  KeptThreadCount kept_;
};

// Opaque, half and fully transparent texels and the key colour, in a
// pattern that shows any shift or turn.
int MakeBusyPicture(int width, int height) {
  return MakePicture(width, height, [](int x, int y) -> uint32_t {
    if ((x * 7 + y * 3) % 11 == 0) return kGreen;
    const uint32_t alpha = (x + y) % 5 == 0 ? 0u : (x * y * 5 + 90) % 256;
    return alpha << 24 | uint32_t(x * 37 % 256) << 16 | uint32_t(y * 53 % 256) << 8 |
           uint32_t((x ^ y) * 11 % 256);
  });
}

void DrawBackdrop() {
  DrawImage(0, 0,
            MakePicture(640, 480,
                        [](int x, int y) {
                          return 0xFF000000u | uint32_t(x * 7 + y) % 256 << 16 |
                                 uint32_t(x ^ y) % 256 << 8 | uint32_t(y * 3) % 256;
                        }),
            0);
}

// Every draw operation of the kit, placed at random over and past the
// screen's edges, under each blend mode, with and without smoothing, tint
// and the colour key.
void DrawEveryOperation() {
  DrawBackdrop();
  const int pictures[] = {MakeBusyPicture(37, 29), MakeBusyPicture(300, 200),
                          MakeBusyPicture(64, 64)};
  struct Blend {
    int mode, amount;
  };
  const Blend blends[] = {{BLEND_NONE, 0},       {BLEND_ALPHA, 200},    {BLEND_ADD, 180},
                          {BLEND_SUBTRACT, 150}, {BLEND_MULTIPLY, 220}, {BLEND_ALPHA, 255}};
  std::mt19937 random(7);
  auto any = [&random](int low, int high) {
    return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1));
  };
  for (const Blend& blend : blends) {
    for (int smooth = 0; smooth < 2; ++smooth) {
      for (int tinted = 0; tinted < 2; ++tinted) {
        SetBlendMode(blend.mode, blend.amount);
        SetSmoothScaling(smooth);
        SetDrawTint(255, tinted ? 120 : 255, tinted ? 60 : 255);
        const int key = any(0, 1);
        const int picture = pictures[any(0, 2)];
        const int x = any(-120, 700), y = any(-120, 560);
        DrawImage(x, y, picture, key);
        DrawImageMirrored(any(-50, 600), any(-50, 450), picture, key);
        DrawImageStretched(x, y, x + any(-200, 300), y + any(-200, 300), picture, key);
        DrawImageRotated(any(0, 640), any(0, 480), any(-30, 40) / 10.0 + 0.05, any(0, 628) / 100.0,
                         picture, key, any(0, 1));
        DrawImageQuad(x, y, x + any(40, 260), y + any(-30, 30), x + any(120, 300), y + any(80, 260),
                      x + any(-40, 30), y + any(60, 200), picture, key);
        DrawImagePart(any(-20, 600), any(-20, 440), any(-5, 20), any(-5, 20), any(1, 80),
                      any(1, 80), picture, key, any(0, 1));
        const uint32_t color = PackScreenColor(any(0, 255), any(0, 255), any(0, 255));
        DrawLineSegment(any(-900, 1500), any(-900, 1400), any(-900, 1500), any(-900, 1400), color);
        DrawLineSegment(x, y, x + any(-10, 10), y + any(-300, 300), color);
        DrawRectangle(any(-50, 600), any(-50, 440), any(0, 700), any(0, 540), color, any(0, 1));
        DrawCircleShape(any(-40, 680), any(-40, 520), any(1, 150), color, any(0, 1));
        PlotPixel(any(-2, 641), any(-2, 481), color);
      }
    }
  }
}

TEST_F(RenderThreadsTest, EveryOperationGivesWhatOneThreadGives) {
  const FramePixels drawn = DrawnWith(1, DrawEveryOperation);
  const FramePixels backdropOnly = DrawnWith(1, DrawBackdrop);
  int changed = 0;
  for (size_t i = 0; i < drawn.size(); ++i) changed += drawn[i] != backdropOnly[i];
  EXPECT_GT(changed, 100000);  // the scene covers much of the screen
  ExpectSameOnEveryCount(DrawEveryOperation);
}

// Each kind of draw beginning, ending or lying on the rows where one band
// of the screen meets the next (every 16 rows, and the screen's last
// row), each over the one before under a blend whose order shows.
void DrawAtBandEdges() {
  DrawBackdrop();
  const int picture = MakeBusyPicture(9, 7);
  int i = 0;
  for (int edge : {16, 32, 240, 464, 480}) {
    for (int y = edge - 2; y <= edge + 1; ++y, ++i) {
      const int x = 8 + i % 20 * 31;
      SetBlendMode(i % 2 != 0 ? BLEND_ALPHA : BLEND_MULTIPLY, 160 + i % 3 * 40);
      const uint32_t color = PackScreenColor(i * 40 % 256, 255 - i * 13 % 256, 90);
      DrawRectangle(x, y, x + 14, y + 1, color, 1);
      DrawRectangle(x + 2, y - 3, x + 12, y + 1, color, 0);
      DrawLineSegment(x, y, x + 20, edge - 1, color);
      DrawLineSegment(x + 9, edge, x + 3, y, color);
      DrawCircleShape(x + 6, y, 1 + i % 3, color, i % 2);
      PlotPixel(x + 7, y, color);
      DrawImage(x, y - 6, picture, 1);
      DrawImageMirrored(x + 4, y, picture, 0);
      DrawImageStretched(x, y, x + 13, y + 1, picture, 0);
      SetSmoothScaling(i % 2);
      DrawImageRotated(x + 6, y, 1.5, 0.4 * i, picture, 1, 0);
    }
  }
}

TEST_F(RenderThreadsTest, DrawsMeetingBandEdgesGiveWhatOneThreadGives) {
  const FramePixels drawn = DrawnWith(1, DrawAtBandEdges);
  const FramePixels backdropOnly = DrawnWith(1, DrawBackdrop);
  for (int row : {15, 16, 31, 32, 479}) {
    int changed = 0;
    for (int x = 0; x < 640; ++x) changed += drawn[row * 640 + x] != backdropOnly[row * 640 + x];
    EXPECT_GT(changed, 20) << "row " << row;
  }
  ExpectSameOnEveryCount(DrawAtBandEdges);
}

// A draw that waits in the queue shows its picture as it was when the draw
// was made, whatever happens to the picture before the queue is finished.
TEST_F(RenderThreadsTest, WaitingDrawsShowTheirPictureAsItWas) {
  struct Change {
    const char* what;
    std::function<void(int picture)> change;
  };
  const Change changes[] = {
      {"drawn into",
       [](int picture) {
         SetDrawTarget(picture);
         DrawRectangle(0, 0, 8, 8, kBlue, 1);
         SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
       }},
      {"captured into", [](int picture) { CaptureDrawTarget(200, 200, 208, 208, picture, 1); }},
      {"deleted", [](int picture) { DeleteImage(picture, 0); }},
      {"deleted with every image", [](int) { DeleteAllImages(0); }},
      {"given a new key",
       [](int picture) {
         SetColorKey(255, 0, 0);
         DrawImageRotated(300, 300, 2.0, 0.3, picture, 1, 0);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(threads);
      kit::UseRenderThreads(threads);
      kit::ResetRenderState();
      ClearDrawTarget();
      const int picture = MakeFilled(8, 8, kRed);
      DrawImage(40, 40, picture, 1);
      DrawImageRotated(20, 20, 2.0, 0.3, picture, 1, 0);
      SetSmoothScaling(1);
      DrawImageRotated(100, 20, 2.0, 0.3, picture, 1, 0);
      c.change(picture);
      EXPECT_EQ(Screen(43, 43), kRed);
      EXPECT_EQ(Screen(20, 20), kRed);
      EXPECT_EQ(Screen(100, 20), kRed);
    }
  }
}

class RenderThreadsPresent : public testsupport::HeadlessKit {
  KeptThreadCount kept_;
};

TEST_F(RenderThreadsPresent, PresentingAndReadingTheScreenShowEveryDraw) {
  kit::UseRenderThreads(4);
  DrawRectangle(10, 10, 600, 400, 0xFF123456u, 1);
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(kit::headless::PresentedFrame()[300 * 640 + 300], 0xFF123456u);
  DrawRectangle(0, 0, 640, 480, 0xFF654321u, 1);
  EXPECT_EQ(kit::headless::BackBufferPixels()[300 * 640 + 300], 0xFF654321u);
}

TEST(RenderThreadCount, ComesFromTheEnvironmentOrTheCores) {
  struct Case {
    const char* value;
    unsigned cores;
    int expected;
  };
  const Case cases[] = {
      {nullptr, 8, 4}, {nullptr, 3, 3}, {nullptr, 1, 1}, {nullptr, 0, 1},  // cores, at most 4
      {"1", 8, 1},     {"3", 2, 3},     {"16", 8, 16},                     // as asked
      {"0", 8, 4},     {"17", 8, 4},    {"-2", 2, 2},    {"two", 8, 4},    // refused
      {"2x", 8, 4},    {"", 8, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::RenderThreadsFor(c.value, c.cores), c.expected)
        << (c.value ? c.value : "unset") << " on " << c.cores << " cores";
}

}  // namespace
}  // namespace render_test
