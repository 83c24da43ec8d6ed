// Pictures decode by content to exact 0xAARRGGBB pixels, whatever their
// format's own layout (palettes, bit depths, row order, run-length packets).
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "platform/image/decode.h"
#include "support/picture_files.h"

namespace {

using testsupport::Bytes;
using testsupport::Pixels;

// Decodes a whole byte vector; error is optional and filled only on failure.
std::unique_ptr<kit::Image> Decode(const Bytes& bytes, std::string* error = nullptr) {
  return kit::DecodeImage(bytes.data(), bytes.size(), error);
}

// Stops the case when decoding fails, printing the error, then checks size and every pixel
// exactly.
void ExpectPixels(const Bytes& file, int width, int height, const Pixels& expected) {
  std::string error;
  auto image = Decode(file, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, width);
  EXPECT_EQ(image->height, height);
  EXPECT_EQ(image->pixels, expected);
}

struct PngCase {
  const char* name;
  testsupport::PngPicture picture;
  Pixels expected;
};

TEST(DecodePng, ExpandsEveryLayoutToArgb) {
  using testsupport::Png;
  // Bytes move into 0xAARRGGBB: rgba 11 22 33 44 becomes 0x44112233. Palette index 0 takes colour
  // 10,20,30 with alpha 0x00, giving 0x000A141E; index 2 has no transparency entry and is opaque.
  // In the 4-bit case 0x12 gives indices 1 and 2 and the next byte's high nibble index 0. The
  // 1-bit byte 0xA0 reads white, black, white. Sixteen-bit samples keep their high bytes, and the
  // grey key 0x0102 matches only the first pixel, making it transparent.
  const PngCase cases[] = {
      {"rgba",
       Png(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
           {0x11, 0x22, 0x33, 0x44, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0}),
       {0x44112233, 0xFFFF0000, 0x8000FF00, 0x000000FF}},
      {"rgb",
       Png(2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252, 0, 0, 0, 255, 255, 255}),
       {0xFF010203, 0xFFFAFBFC, 0xFF000000, 0xFFFFFFFF}},
      {"palette with transparency for the first two entries",
       Png(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90},
           {0x00, 0x80}),
       {0x000A141E, 0x8028323C, 0xFF46505A, 0x8028323C}},
      {"4-bit palette, odd width",
       Png(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x12, 0x00}, {1, 1, 1, 2, 2, 2, 3, 3, 3}),
       {0xFF020202, 0xFF030303, 0xFF010101}},
      {"grey",
       Png(2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 0x7F, 0xFF, 0x10}),
       {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF, 0xFF101010}},
      {"1-bit grey",
       Png(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}),
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"grey with alpha",
       Png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xC0, 0xFF}),
       {0x80404040, 0xFFC0C0C0}},
      {"16-bit rgb keeps the high bytes",
       Png(2, 1, PNG_COLOR_TYPE_RGB, 16,
           {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0x7F, 0x01, 0x02}),
       {0xFF12ABFF, 0xFF008001}},
      {"16-bit grey with a transparent key",
       Png(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x01, 0x02, 0xFF, 0xFF}, {}, {0x01, 0x02}),
       {0x00010101, 0xFFFFFFFF}},
  };
  // Each case goes through WritePng and back, with the expected size taken from the picture
  // itself.
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPixels(testsupport::WritePng(c.picture), c.picture.width, c.picture.height, c.expected);
  }
}

TEST(DecodePng, InterlacedPicture) {
  testsupport::PngPicture picture = testsupport::Png(9, 9, PNG_COLOR_TYPE_RGB, 8, {});
  Pixels expected;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Channels vary with x, y and both together; 8 * 28 = 224 still fits a byte.
      const uint8_t r = static_cast<uint8_t>(x * 28), g = static_cast<uint8_t>(y * 28),
                    b = static_cast<uint8_t>((x ^ y) * 16);
      picture.rows.insert(picture.rows.end(), {r, g, b});
      expected.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  // At 9 by 9 every one of the seven Adam7 passes holds pixels, so each pass's placement is
  // exercised.
  picture.interlaced = true;
  ExpectPixels(testsupport::WritePng(picture), 9, 9, expected);
}

// JPEG is lossy: each colour channel must come within tolerance, while alpha must be exactly 0xFF.
void ExpectNear(const kit::Image& image, const Pixels& expected, int tolerance) {
  ASSERT_EQ(image.pixels.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(image.pixels[i] >> 24, 0xFFu) << "pixel " << i;
    for (int shift = 0; shift < 24; shift += 8) {
      const int got = (image.pixels[i] >> shift) & 0xFF;
      const int want = (expected[i] >> shift) & 0xFF;
      ASSERT_NEAR(got, want, tolerance) << "pixel " << i << " channel shift " << shift;
    }
  }
}

TEST(DecodeJpeg, ColourQuadrantsBaselineAndProgressive) {
  // Four 16 by 16 quadrants, so colour edges fall on block boundaries and stay within a tolerance
  // of 6.
  const uint32_t quadrant[4] = {0xFFC02010, 0xFF10C040, 0xFF2040C0, 0xFFF0F0F0};
  Bytes samples;
  Pixels expected;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t c = quadrant[(y / 16) * 2 + x / 16];
      samples.insert(samples.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c)});
      expected.push_back(c);
    }
  }
  // Baseline and progressive encodings of the same samples must both decode to the same colours.
  for (auto mode : {testsupport::JpegMode::kBaseline, testsupport::JpegMode::kProgressive}) {
    std::string error;
    auto image = Decode(testsupport::WriteJpeg(32, 32, 3, samples, mode), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    ExpectNear(*image, expected, 6);
  }
}

TEST(DecodeJpeg, GreyComesOutAsEqualChannels) {
  Bytes samples;
  Pixels expected;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      // A 3 by 2 grid of 8 by 8 grey blocks from 0 to 200; x = 16, y = 8 gives (2 + 3) * 40 = 200.
      const uint8_t v = static_cast<uint8_t>(((x / 8) + 3 * (y / 8)) * 40);
      samples.push_back(v);
      expected.push_back(0xFF000000u | v << 16 | v << 8 | v);
    }
  }
  std::string error;
  auto image = Decode(testsupport::WriteJpeg(24, 16, 1, samples), &error);
  ASSERT_TRUE(image) << error;
  ExpectNear(*image, expected, 3);
}

// 3 x 2: odd width, so every 24-bit row carries padding.
const Pixels kSmall = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};

TEST(DecodeBmp, TrueColourRowOrdersAndAlpha) {
  // One pixel half transparent and one fully transparent, to show a 32-bit file's alpha is kept as
  // written.
  Pixels translucent = kSmall;
  translucent[1] = 0x80405060;
  translucent[5] = 0x00000000;
  // Alpha zero in every pixel is read as a file without alpha, so the expected pixels are kSmall,
  // fully opaque.
  Pixels noAlpha = kSmall;
  for (uint32_t& p : noAlpha) p &= 0x00FFFFFF;
  struct {
    const char* name;
    Bytes file;
    Pixels expected;
  } cases[] = {
      {"24-bit bottom-up", testsupport::WriteBmp(3, 2, 24, kSmall, false), kSmall},
      {"24-bit top-down", testsupport::WriteBmp(3, 2, 24, kSmall, true), kSmall},
      {"32-bit keeps its alpha", testsupport::WriteBmp(3, 2, 32, translucent, true), translucent},
      {"32-bit with an all-zero alpha channel is opaque",
       testsupport::WriteBmp(3, 2, 32, noAlpha, false), kSmall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPixels(c.file, 3, 2, c.expected);
  }
}

TEST(DecodeBmp, EightBitPalette) {
  // Palette entries carry no alpha; every decoded pixel comes out opaque.
  const Pixels palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const Bytes indices = {0, 1, 2, 3, 2, 1};
  ExpectPixels(testsupport::WriteBmp8(3, 2, palette, indices), 3, 2,
               {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
}

// Index 3 points past a three-entry palette, so decoding gives no image and sets an error.
TEST(DecodeBmp, IndexPastTheGivenPaletteIsRefused) {
  const Bytes indices = {0, 1, 2, 3, 2, 1};
  std::string error;
  EXPECT_FALSE(
      Decode(testsupport::WriteBmp8(3, 2, {0x000000, 0xFF0000, 0x00FF00}, indices), &error));
  EXPECT_FALSE(error.empty());
}

TEST(DecodeTga, UncompressedAndRunLengthInEveryOrigin) {
  // Runs and single pixels mixed, so both packet kinds appear.
  Pixels pixels = {0xFF112233, 0xFF112233, 0xFF112233, 0xFF445566, 0xFF778899,
                   0xFFAABBCC, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF010203,
                   0xFF010203, 0xFF010203, 0xFF010203, 0xFF010203, 0xFF102030};
  // Pixel 9 sits inside the run of 0x010203, so in the 32-bit cases its alpha splits that run into
  // shorter packets.
  Pixels translucent = pixels;
  translucent[4] = 0x40778899;
  translucent[9] = 0x00010203;
  struct {
    const char* name;
    testsupport::TgaOptions options;
    // A reference is enough because both pixel lists outlive the loop.
    const Pixels& expected;
  } cases[] = {
      {"24-bit bottom origin", {24, false, false, false}, pixels},
      {"24-bit top origin", {24, false, true, false}, pixels},
      {"32-bit bottom origin", {32, false, false, false}, translucent},
      {"24-bit run-length bottom origin", {24, true, false, false}, pixels},
      {"32-bit run-length top origin", {32, true, true, false}, translucent},
      {"24-bit right to left", {24, false, true, true}, pixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Five by three is the fifteen pixels listed above.
    ExpectPixels(testsupport::WriteTga(5, 3, c.expected, c.options), 5, 3, c.expected);
  }
}

TEST(DecodeImage, RefusesWhatIsNoPicture) {
  const std::string text = "Korvanth settings, version 1\n";
  // Empty input, plain text, and 64 bytes of all zeros or all ones match no picture format; each
  // must fail with a message.
  const Bytes cases[] = {{}, Bytes(text.begin(), text.end()), Bytes(64, 0), Bytes(64, 0xFF)};
  for (const Bytes& bytes : cases) {
    std::string error;
    EXPECT_FALSE(Decode(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
  // Null data with a nonzero size and no error string still returns no image.
  EXPECT_FALSE(kit::DecodeImage(nullptr, 100, nullptr));
}

}  // namespace
