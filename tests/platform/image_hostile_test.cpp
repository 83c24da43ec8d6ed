// Damaged and hostile picture files are refused quickly and without harm: a
// cut file never decodes to a picture padded with made-up pixels, and a
// header that declares more than the file holds is refused before anything
// is allocated for it.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "platform/image/decode.h"
#include "support/picture_files.h"

namespace {

using testsupport::Bytes;
using testsupport::Pixels;

Pixels Gradient(int width, int height) {
  Pixels pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.push_back(0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | ((x + y) * 8));
  return pixels;
}

Bytes SmallPng() {
  Bytes rows;
  for (uint32_t p : Gradient(8, 8))
    rows.insert(rows.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  return testsupport::WritePng(testsupport::Png(8, 8, PNG_COLOR_TYPE_RGB, 8, rows));
}

Bytes SmallJpeg(testsupport::JpegMode mode = testsupport::JpegMode::kBaseline) {
  Bytes samples;
  for (int i = 0; i < 16 * 16; ++i) samples.push_back(static_cast<uint8_t>(i * 7));
  return testsupport::WriteJpeg(16, 16, 1, samples, mode);
}

Bytes SmallBmp() {
  return testsupport::WriteBmp(5, 4, 24, Gradient(5, 4), false);
}

Bytes SmallTga(bool runLength) {
  Pixels pixels = Gradient(6, 4);
  pixels[3] = pixels[4] = pixels[5] = pixels[2];
  return testsupport::WriteTga(6, 4, pixels, {32, runLength, false, false});
}

struct Refusal {
  bool refused;
  std::string error;
};

Refusal Try(const Bytes& bytes) {
  std::string error;
  const bool decoded = kit::DecodeImage(bytes.data(), bytes.size(), &error) != nullptr;
  return {!decoded, error};
}

TEST(DecodeDamaged, EveryCutThatLosesPixelDataIsRefused) {
  // PNG's closing chunk holds no pixel and may go missing.
  struct {
    const char* name;
    Bytes file;
    size_t harmlessTail;
  } cases[] = {
      {"png", SmallPng(), 12},
      {"baseline jpeg", SmallJpeg(), 0},
      {"progressive jpeg", SmallJpeg(testsupport::JpegMode::kProgressive), 0},
      {"arithmetic-coded jpeg", SmallJpeg(testsupport::JpegMode::kArithmetic), 0},
      {"bmp", SmallBmp(), 0},
      {"tga", SmallTga(false), 0},
      {"run-length tga", SmallTga(true), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kit::DecodeImage(c.file.data(), c.file.size(), nullptr));
    for (size_t cut = 0; cut + c.harmlessTail < c.file.size(); ++cut) {
      const Bytes prefix(c.file.begin(), c.file.begin() + cut);
      const Refusal r = Try(prefix);
      EXPECT_TRUE(r.refused) << "kept " << cut << " of " << c.file.size() << " bytes";
      EXPECT_FALSE(r.error.empty());
    }
  }
}

TEST(DecodeDamaged, JpegWithAMarkerInsideItsDataIsRefused) {
  Bytes jpeg = SmallJpeg();
  // The entropy-coded data ends just before the end marker; a restart marker
  // in its middle would make the decoder fill the rest with grey.
  const size_t middle = jpeg.size() - 40;
  jpeg[middle] = 0xFF;
  jpeg[middle + 1] = 0xD0;
  EXPECT_TRUE(Try(jpeg).refused);
}

TEST(DecodeDamaged, ProgressiveJpegWithHundredsOfScansIsRefused) {
  Bytes samples(64 * 64, 0x80);
  const Refusal r =
      Try(testsupport::WriteJpeg(64, 64, 1, samples, testsupport::JpegMode::kManyScans));
  EXPECT_TRUE(r.refused);
  EXPECT_NE(r.error.find("scans"), std::string::npos) << r.error;
}

// The sizes that made other readers allocate gigabytes and work for minutes.
TEST(DecodeHostile, OversizedDeclarationsAreRefusedFast) {
  struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"png 8192 x 8192", SmallPng()},
      {"png past the side limit", SmallPng()},
      {"jpeg 65475 x 65403", SmallJpeg()},
      {"progressive jpeg 8192 x 8192", SmallJpeg(testsupport::JpegMode::kProgressive)},
      {"progressive jpeg 2000 x 2000", SmallJpeg(testsupport::JpegMode::kProgressive)},
      // Arithmetic-coded data that runs into a marker goes on as zeros
      // without a warning, so only the size check stops this one.
      {"arithmetic-coded jpeg 8192 x 8192", SmallJpeg(testsupport::JpegMode::kArithmetic)},
      {"bmp 8192 x 8192", SmallBmp()},
      {"bmp with widest width and most negative height", SmallBmp()},
      {"tga 65535 x 65535", SmallTga(false)},
      {"run-length tga 8192 x 8192", SmallTga(true)},
  };
  testsupport::SetPngSize(&cases[0].file, 8192, 8192);
  testsupport::SetPngSize(&cases[1].file, 100000, 100000);
  testsupport::SetJpegSize(&cases[2].file, 65475, 65403);
  testsupport::SetJpegSize(&cases[3].file, 8192, 8192);
  testsupport::SetJpegSize(&cases[4].file, 2000, 2000);
  testsupport::SetJpegSize(&cases[5].file, 8192, 8192);
  testsupport::SetBmpSize(&cases[6].file, 8192, 8192);
  testsupport::SetBmpSize(&cases[7].file, 0x7FFFFFFF, INT32_MIN);
  testsupport::SetTgaSize(&cases[8].file, 65535, 65535);
  testsupport::SetTgaSize(&cases[9].file, 8192, 8192);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Refusal r = Try(c.file);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.error.empty());
  }
}

// Whole, valid pictures that are simply larger than the game can use: a
// small file must not make the kit decode hundreds of megabytes. Each is
// refused before decoding, and the reason says it is too large.
TEST(DecodeHostile, PicturesPastTheSizeCapAreRefusedAsTooLarge) {
  constexpr int kCap = kit::kMaxPictureSide;
  const auto png = [](int width, int height) {
    const Bytes rows(static_cast<size_t>(height) * ((width + 7) / 8), 0);
    return testsupport::WritePng(testsupport::Png(width, height, PNG_COLOR_TYPE_GRAY, 1, rows));
  };
  const auto jpeg = [](int width, int height) {
    return testsupport::WriteJpeg(width, height, 1,
                                  Bytes(static_cast<size_t>(width) * height, 0x80));
  };
  const auto bmp = [](int width, int height) {
    return testsupport::WriteBmp(width, height, 24, Pixels(static_cast<size_t>(width) * height),
                                 false);
  };
  const auto tga = [](int width, int height) {
    return testsupport::WriteTga(width, height, Pixels(static_cast<size_t>(width) * height),
                                 {24, true, false, false});
  };
  struct {
    const char* name;
    Bytes file;
    const char* error;  // empty: decodes
  } cases[] = {
      // The one-bit bomb: 8 KB that would decode to 256 MB.
      {"png 8192 x 8192", png(8192, 8192), "PNG too large: 8192 x 8192"},
      {"png one column too wide", png(kCap + 1, 2), "PNG too large: 4097 x 2"},
      {"png at the cap", png(kCap, 2), ""},
      {"jpeg one row too tall", jpeg(8, kCap + 1), "JPEG too large: 8 x 4097"},
      {"jpeg at the cap", jpeg(8, kCap), ""},
      {"bmp one column too wide", bmp(kCap + 1, 2), "BMP too large: 4097 x 2"},
      {"bmp at the cap", bmp(kCap, 2), ""},
      {"tga one row too tall", tga(2, kCap + 1), "TGA too large: 2 x 4097"},
      {"tga at the cap", tga(2, kCap), ""},
      // No signature: only its header says it is a TGA, and too large.
      {"tga declaring 65535 x 65535", SmallTga(false), "TGA too large: 65535 x 65535"},
  };
  testsupport::SetTgaSize(&cases[9].file, 65535, 65535);
  ASSERT_LT(cases[0].file.size(), 16u * 1024);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const bool decoded = kit::DecodeImage(c.file.data(), c.file.size(), &error) != nullptr;
    EXPECT_EQ(decoded, *c.error == '\0') << error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
