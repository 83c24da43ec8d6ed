// Every vector kernel this processor can run gives exactly what the plain
// reference gives, on random data and at every length around the vector
// widths.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/render/image.h"
#include "platform/render/kernels.h"
#include "platform/render/pixel_math.h"
#include "platform/render/sample_copy.h"
#include "render_fixture.h"

namespace {

constexpr int kLengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 67, 256};
constexpr int kRows = sizeof(kLengths) / sizeof(kLengths[0]);
// Rows of the sampled-drawing test: room for the longest length and more,
// so that no run reaches the next.
constexpr int kRowLength = 264;

// Each vector level, tested only where the processor has it.
struct NamedLevel {
  kit::SimdLevel level;
  const char* name;
};
constexpr NamedLevel kLevels[] = {{kit::SimdLevel::kSse2, "Sse2"},
                                  {kit::SimdLevel::kAvx2, "Avx2"},
                                  {kit::SimdLevel::kAvx512, "Avx512"}};

class KernelTest : public ::testing::TestWithParam<NamedLevel> {
 protected:
  void SetUp() override {
    vector_ = kit::KernelsFor(GetParam().level);
    if (vector_ == nullptr) GTEST_SKIP() << "this processor lacks " << GetParam().name;
  }
  const kit::RenderKernels& reference_ = *kit::KernelsFor(kit::SimdLevel::kScalar);
  const kit::RenderKernels* vector_ = nullptr;
  std::mt19937 random_{12345};

  // Pixels mixing opaque, fully transparent, partly transparent and
  // key-coloured ones, so every path of the kernels is taken.
  std::vector<uint32_t> Pixels(int n, uint32_t key) {
    std::vector<uint32_t> pixels(n);
    for (uint32_t& pixel : pixels) {
      const uint32_t rgb = random_() & 0xFFFFFF;
      switch (random_() % 5) {
        case 0:
          pixel = 0xFF000000u | key;
          break;
        case 1:
          pixel = rgb;
          break;
        case 2:
          pixel = (random_() & 0xFF000000u) | rgb;
          break;
        default:
          pixel = 0xFF000000u | rgb;
      }
    }
    // Runs of opaque pixels take the kernels' fast paths.
    if (n >= 16 && random_() % 2 == 0)
      for (int i = 0; i < 16; ++i) pixels[i] |= 0xFF000000u;
    return pixels;
  }

  // A padded sample copy, (width + 1) x (height + 1): opaque on the left,
  // fully transparent at the top right, mixed at the bottom right, so that
  // whole groups of samples are opaque or transparent.
  std::vector<uint32_t> Picture(int width, int height) {
    std::vector<uint32_t> texels = Pixels((width + 1) * (height + 1), 0x00FF00);
    for (int y = 0; y <= height; ++y) {
      for (int x = 0; x <= width; ++x) {
        uint32_t& texel = texels[y * (width + 1) + x];
        if (x < width / 2)
          texel |= 0xFF000000u;
        else if (y < height / 2)
          texel = 0;
      }
    }
    return texels;
  }

  // The bilinear blocks of a padded copy, laid out as SampleCopy describes.
  static std::vector<uint32_t> Blocks(const std::vector<uint32_t>& texels, int width, int height) {
    std::vector<uint32_t> blocks;
    const int stride = width + 1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t* top = &texels[y * stride + x];
        for (int shift = 0; shift < 32; shift += 8) {
          auto c = [shift](uint32_t texel) { return (texel >> shift) & 0xFF; };
          blocks.push_back(c(top[0]) | c(top[stride]) << 8 | c(top[1]) << 16 |
                           c(top[stride + 1]) << 24);
        }
      }
    }
    return blocks;
  }
};

TEST_P(KernelTest, BlendingMatchesTheReference) {
  for (int mode : {BLEND_ALPHA, BLEND_ADD, BLEND_SUBTRACT, BLEND_MULTIPLY}) {
    for (uint32_t amount : {1u, 77u, 128u, 254u, 255u}) {
      for (int variant = 0; variant < 4; ++variant) {
        kit::BlendParams params;
        params.mode = mode;
        params.amount = amount;
        params.tint = variant & 1 ? random_() & 0xFFFFFF : 0xFFFFFF;
        params.keyed = variant & 2;
        params.key = random_() % 2 ? 0x00FF00 : random_() & 0xFFFFFF;
        for (int n : kLengths) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << " amount " << amount << " variant "
                                          << variant << " n " << n);
          const std::vector<uint32_t> source = Pixels(n, params.key);
          std::vector<uint32_t> expected = Pixels(n, 0), actual = expected;
          reference_.blendRow(expected.data(), source.data(), n, params);
          vector_->blendRow(actual.data(), source.data(), n, params);
          ASSERT_EQ(actual, expected);
          const uint32_t color = random_();
          reference_.fillRow(expected.data(), color, n, params);
          vector_->fillRow(actual.data(), color, n, params);
          ASSERT_EQ(actual, expected);
        }
      }
    }
  }
}

// Spans start inside, beside and outside the picture (the samplers clamp)
// and run every way; every blend mode takes the samples.
TEST_P(KernelTest, SampledDrawingMatchesTheReference) {
  std::uniform_int_distribution<int32_t> start(-200000, 3000000), step(-120000, 120000);
  for (int round = 0; round < 80; ++round) {
    const int width = 1 + static_cast<int>(random_() % 40);
    const int height = 1 + static_cast<int>(random_() % 40);
    const std::vector<uint32_t> texels = Picture(width, height);
    const std::vector<uint32_t> blocks = Blocks(texels, width, height);
    kit::BlendParams params;
    params.mode = BLEND_ALPHA + round % 4;
    params.amount = round % 3 == 0 ? 255 : 1 + random_() % 255;
    params.tint = round % 5 == 0 ? random_() & 0xFFFFFF : 0xFFFFFF;
    // All lengths at once, as the runs of one draw, one row each.
    std::vector<uint32_t> expected = Pixels(kRows * kRowLength, 0), actual = expected;
    std::vector<kit::SampleRun> expectedRuns, actualRuns;
    for (int row = 0; row < kRows; ++row) {
      const int n = kLengths[row];
      const kit::SampleSpan span{start(random_), start(random_),    step(random_),
                                 step(random_),  (width - 1) << 16, (height - 1) << 16};
      expectedRuns.push_back({expected.data() + row * kRowLength, n, span});
      actualRuns.push_back({actual.data() + row * kRowLength, n, span});
    }
    SCOPED_TRACE(testing::Message() << width << "x" << height << " mode " << params.mode
                                    << " amount " << params.amount);
    reference_.blendBilinear(expectedRuns.data(), kRows, {blocks.data(), width}, params);
    vector_->blendBilinear(actualRuns.data(), kRows, {blocks.data(), width}, params);
    ASSERT_EQ(actual, expected);
    for (auto* runs : {&expectedRuns, &actualRuns}) {
      for (kit::SampleRun& run : *runs) {
        run.span.maxU = (width << 16) - 1;
        run.span.maxV = (height << 16) - 1;
      }
    }
    reference_.blendNearest(expectedRuns.data(), kRows, {texels.data(), width + 1}, params);
    vector_->blendNearest(actualRuns.data(), kRows, {texels.data(), width + 1}, params);
    ASSERT_EQ(actual, expected);
  }
}

// More runs and groups than the vector kernels take at once, runs longer
// than they take in one piece and runs shorter than a vector among them.
TEST_P(KernelTest, ManyLongAndShortRunsMatchTheReference) {
  constexpr int kRunLengths[] = {1000, 3, 7, 8, 9, 257, 0, 40, 513, 1, 16, 300};
  constexpr int kRuns = 700;
  const int width = 24, height = 17;
  const std::vector<uint32_t> texels = Picture(width, height);
  const std::vector<uint32_t> blocks = Blocks(texels, width, height);
  std::uniform_int_distribution<int32_t> start(-200000, 1800000), step(-9000, 9000);
  for (int mode : {BLEND_ALPHA, BLEND_ADD, BLEND_SUBTRACT, BLEND_MULTIPLY}) {
    kit::BlendParams params;
    params.mode = mode;
    params.amount = 1 + random_() % 255;
    // Each run in a stretch of its own, as the rows of a draw are.
    std::vector<kit::SampleRun> expectedRuns, actualRuns;
    std::vector<uint32_t> expected = Pixels(kRuns * 1000, 0), actual = expected;
    for (int i = 0; i < kRuns; ++i) {
      const int n = kRunLengths[i % std::size(kRunLengths)];
      const kit::SampleSpan span{start(random_), start(random_),    step(random_),
                                 step(random_),  (width - 1) << 16, (height - 1) << 16};
      expectedRuns.push_back({expected.data() + i * 1000, n, span});
      actualRuns.push_back({actual.data() + i * 1000, n, span});
    }
    SCOPED_TRACE(testing::Message() << "mode " << mode << " amount " << params.amount);
    reference_.blendBilinear(expectedRuns.data(), kRuns, {blocks.data(), width}, params);
    vector_->blendBilinear(actualRuns.data(), kRuns, {blocks.data(), width}, params);
    ASSERT_EQ(actual, expected);
  }
}

// A picture's own copy repeats its first column and row before it, so the
// vector kernels read positions up to a texel beyond the picture without
// clamping them: every such pixel is still what the reference's clamping
// gives, on both sides of every edge.
TEST_P(KernelTest, BorderedCopiesGiveWhatClampingGives) {
  const int width = 13, height = 9;
  std::unique_ptr<kit::Image> picture = kit::MakeImage(width, height);
  const std::vector<uint32_t> texels = Pixels(width * height, 0x00FF00);
  picture->pixels.assign(texels.begin(), texels.end());
  const kit::SampleSource source = kit::SampleSourceFor(*picture, true, 0x00FF00, true);
  ASSERT_TRUE(source.bordered);
  // Runs from anywhere within a texel of the picture to anywhere else
  // within it; in half the rounds some runs also reach further.
  std::uniform_int_distribution<int32_t> reachU(-65536, (width << 16) - 1);
  std::uniform_int_distribution<int32_t> reachV(-65536, (height << 16) - 1);
  for (int mode : {BLEND_ALPHA, BLEND_ADD, BLEND_SUBTRACT, BLEND_MULTIPLY}) {
    for (int round = 0; round < 20; ++round) {
      kit::BlendParams params;
      params.mode = mode;
      params.amount = round % 4 < 2 ? 255 : 1 + random_() % 255;
      std::vector<kit::SampleRun> expectedRuns, actualRuns;
      std::vector<uint32_t> expected = Pixels(kRows * kRowLength, 0), actual = expected;
      for (int row = 0; row < kRows; ++row) {
        const int n = kLengths[row];
        auto walk = [n](int32_t from, int32_t to) { return n > 1 ? (to - from) / (n - 1) : 0; };
        const int32_t u = reachU(random_), v = reachV(random_);
        kit::SampleSpan span{u,
                             v,
                             walk(u, reachU(random_)),
                             walk(v, reachV(random_)),
                             (width - 1) << 16,
                             (height - 1) << 16};
        if (round % 2 != 0 && row % 3 == 0) span.du = 40000;
        expectedRuns.push_back({expected.data() + row * kRowLength, n, span});
        actualRuns.push_back({actual.data() + row * kRowLength, n, span});
      }
      SCOPED_TRACE(testing::Message() << "mode " << mode << " round " << round);
      reference_.blendBilinear(expectedRuns.data(), kRows, source, params);
      vector_->blendBilinear(actualRuns.data(), kRows, source, params);
      ASSERT_EQ(actual, expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, KernelTest, ::testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<NamedLevel>& info) {
                           return std::string(info.param.name);
                         });

TEST(KernelChoice, TheEnvironmentNamesALevelTheProcessorHas) {
  const kit::SimdLevel best = kit::BestSimdLevel();
  EXPECT_EQ(kit::SimdLevelFor(nullptr), best);
  EXPECT_EQ(kit::SimdLevelFor("scalar"), kit::SimdLevel::kScalar);
  for (const char* unknown : {"", "AVX2", "avx2 ", "neon", "sse"}) {
    EXPECT_EQ(kit::SimdLevelFor(unknown), best) << unknown;
  }
  for (const auto& [level, name] :
       {std::pair{kit::SimdLevel::kSse2, "sse2"}, std::pair{kit::SimdLevel::kAvx2, "avx2"},
        std::pair{kit::SimdLevel::kAvx512, "avx512"}}) {
    const bool has = kit::KernelsFor(level) != nullptr;
    EXPECT_EQ(kit::SimdLevelFor(name), has ? level : best) << name;
  }
}

// Unscaled drawing leaves out the long fully transparent stretches of a
// picture drawn before unchanged. Under every blend, tint and key the
// target is still what blending each pixel gives, and a change to the
// picture shows in full.
class VisibleSpansTest : public render_test::RenderTest {
 protected:
  // Clear stretches shorter than, as long as and longer than those worth
  // skipping, between visible pixels of every kind (key colour included).
  int MakeStripedPicture() {
    constexpr int kClear[] = {15, 16, 17, 1, 40, 2, 33};
    constexpr int kShown[] = {1, 3, 20, 2};
    std::mt19937 random(7);
    return render_test::MakePicture(kWidth, kHeight, [&](int x, int y) -> uint32_t {
      int at = (x + 11 * y) % 180, k = 0;
      for (; at >= kClear[k % 7] + kShown[k % 4]; ++k) at -= kClear[k % 7] + kShown[k % 4];
      if (at < kClear[k % 7]) return random() & 0xFFFFFF;
      if (random() % 6 == 0) return 0xFF00FF00u;
      return static_cast<uint32_t>(1 + random() % 255) << 24 | (random() & 0xFFFFFF);
    });
  }

  // Draws the picture twice, whole and in part, and checks the back buffer
  // against each texel blended twice over what it held.
  void ExpectDrawnExactly(int picture, const kit::BlendParams& params, int colorKey) {
    for (int y = 0; y < KIT_SCREEN_HEIGHT; ++y)
      for (int x = 0; x < KIT_SCREEN_WIDTH; ++x)
        render_test::Screen(x, y) = 0xFF000000u | (x * 7919u + y * 104729u);
    kit::PictureBuffer expected = kit::BackBuffer().pixels;
    const kit::Image& image = *kit::FindImage(picture);
    auto blendAt = [&](int x, int y, uint32_t texel) {
      if (x < 0 || x >= KIT_SCREEN_WIDTH) return;
      uint32_t& pixel = expected[y * KIT_SCREEN_WIDTH + x];
      pixel = kit::pixel::BlendPixel(pixel, texel, params);
    };
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) blendAt(x - 5, 10 + y, image.Row(y)[x]);
      for (int y = 1; y < kHeight; ++y)
        for (int x = 30; x < 150; ++x) blendAt(x + 600, 20 + y, image.Row(y)[x]);
      DrawImage(-5, 10, picture, colorKey);
      DrawImagePart(630, 21, 30, 1, 120, 9, picture, colorKey, 0);
    }
    ASSERT_EQ(kit::BackBuffer().pixels, expected);
  }

  static constexpr int kWidth = 300, kHeight = 5;
};

TEST_F(VisibleSpansTest, SkippingClearStretchesChangesNoPixel) {
  struct Blend {
    int mode, amount;
  };
  constexpr Blend kBlends[] = {{BLEND_NONE, 255},   {BLEND_ALPHA, 77},     {BLEND_ALPHA, 255},
                               {BLEND_ADD, 200},    {BLEND_SUBTRACT, 128}, {BLEND_MULTIPLY, 255},
                               {BLEND_MULTIPLY, 90}};
  const int picture = MakeStripedPicture();
  for (const Blend& blend : kBlends) {
    for (int variant = 0; variant < 4; ++variant) {
      SCOPED_TRACE(testing::Message() << "mode " << blend.mode << " amount " << blend.amount
                                      << " variant " << variant);
      kit::BlendParams params;
      params.mode = blend.mode == BLEND_NONE ? BLEND_ALPHA : blend.mode;
      params.amount = blend.amount;
      params.tint = variant & 1 ? 0xC86432 : 0xFFFFFF;
      params.keyed = variant & 2;
      SetBlendMode(blend.mode, blend.amount);
      SetDrawTint(params.tint >> 16, (params.tint >> 8) & 0xFF, params.tint & 0xFF);
      ExpectDrawnExactly(picture, params, params.keyed);
    }
  }
}

TEST_F(VisibleSpansTest, APictureDrawnIntoShowsItsNewPixels) {
  const int picture = MakeStripedPicture();
  kit::BlendParams params;
  ExpectDrawnExactly(picture, params, 0);
  // Opaque boxes over clear stretches the last draws skipped.
  SetDrawTarget(picture);
  DrawRectangle(0, 0, kWidth, 2, 0xFF3366CC, 1);
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  ExpectDrawnExactly(picture, params, 0);
  ExpectDrawnExactly(picture, params, 0);
}

}  // namespace
