/*
 * Reads and writes PNG files for tests. LoadScreenshot reads a whole file into memory and decodes
 * it, and PixelOf wraps that for checks of a single pixel. WriteFlatPng builds a solid-colour
 * 640x480 RGB image through the tests' PNG writer.
 */
#include "screenshots.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <string>

#include "picture_files.h"
#include "platform/image/decode.h"

namespace testsupport {

namespace fs = std::filesystem;

fs::path ScreenshotsDir() {
  fs::path dir = fs::path(KORVANTH_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  return dir;
}

Screenshot LoadScreenshot(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  return {kit::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error)};
}

uint32_t PixelOf(const fs::path& png, int x, int y) {
  const Screenshot shot = LoadScreenshot(png);
  // 0xFFFFFFFF cannot be confused with a decoded pixel, because At masks every pixel to 24 bits.
  return shot.image == nullptr ? 0xFFFFFFFF : shot.At(x, y);
}

void WriteFlatPng(const fs::path& path, uint32_t rgb) {
  // For example, 0x336699 splits into r=0x33, g=0x66 and b=0x99.
  const uint8_t r = (rgb >> 16) & 0xFF;
  const uint8_t g = (rgb >> 8) & 0xFF;
  const uint8_t b = rgb & 0xFF;
  testsupport::Bytes rows;
  // Each of the 640*480 pixels appends three bytes, so rows ends up 921,600 bytes long with no row
  // padding.
  for (int i = 0; i < 640 * 480; ++i) rows.insert(rows.end(), {r, g, b});
  const testsupport::Bytes png =
      testsupport::WritePng(testsupport::Png(640, 480, PNG_COLOR_TYPE_RGB, 8, rows));
  // A link into the shared stand-in data must not be written through.
  fs::remove(path);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace testsupport
