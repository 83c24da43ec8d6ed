/*
 * Turns a canvas of packed 0xRRGGBB pixels into the bytes of a PNG, BMP, TGA or JPEG file, with
 * EncodePicture choosing the encoder by format. PNG and JPEG go through libpng and libjpeg, with
 * their output collected in memory. BMP and TGA headers and pixels are written byte by byte with
 * the little-endian helpers, each pixel in blue-green-red order.
 */
#include "encode_picture.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace standin {

namespace {

void PutLe16(Bytes& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void PutLe32(Bytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

void PutBgr(Bytes& out, uint32_t rgb) {
  out.push_back(rgb & 0xFF);
  out.push_back((rgb >> 8) & 0xFF);
  out.push_back((rgb >> 16) & 0xFF);
}

std::vector<uint8_t> RgbRow(const Canvas& canvas, int y) {
  std::vector<uint8_t> row(static_cast<size_t>(canvas.Width()) * 3);
  for (int x = 0; x < canvas.Width(); ++x) {
    const uint32_t c = canvas.Get(x, y);
    row[x * 3] = (c >> 16) & 0xFF;
    row[x * 3 + 1] = (c >> 8) & 0xFF;
    row[x * 3 + 2] = c & 0xFF;
  }
  return row;
}

void AppendPngData(png_structp png, png_bytep data, png_size_t length) {
  // libpng hands each piece of encoded output to this function. The io pointer is the Bytes that
  // was given to png_set_write_fn.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

Bytes EncodePng(const Canvas& canvas) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on any later error, so the structures are freed before the error
  // becomes an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, AppendPngData, nullptr);
  // Flat cells compress well unfiltered at the fastest level, and unfiltered
  // rows are the cheapest to decode.
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.Height(); ++y) {
    std::vector<uint8_t> row = RgbRow(canvas, y);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Bottom-up 24-bit BMP with the classic 40-byte header.
Bytes EncodeBmp(const Canvas& canvas) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 11 px gives 33 bytes, rounded up
  // to 36.
  const int stride = (canvas.Width() * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(stride) * canvas.Height();
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, which is where the pixel data
  // starts.
  PutLe32(out, 54 + dataSize);
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, canvas.Width());
  // A positive height means the rows are stored bottom-up, which is why the loop below starts at
  // the last canvas row.
  PutLe32(out, canvas.Height());
  PutLe16(out, 1);
  PutLe16(out, 24);
  // Next come no compression, the pixel data size, the two resolution fields, and zero counts of
  // palette colours.
  PutLe32(out, 0);
  PutLe32(out, dataSize);
  PutLe32(out, 2835);
  PutLe32(out, 2835);
  PutLe32(out, 0);
  PutLe32(out, 0);
  for (int y = canvas.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < canvas.Width(); ++x) PutBgr(out, canvas.Get(x, y));
    for (int pad = canvas.Width() * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

// Uncompressed 24-bit TGA, rows stored top to bottom (descriptor bit 5).
Bytes EncodeTga(const Canvas& canvas) {
  // No image ID, no colour map, image type 2 (uncompressed true colour), and zeroed colour-map and
  // origin fields.
  Bytes out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutLe16(out, canvas.Width());
  PutLe16(out, canvas.Height());
  out.push_back(24);
  out.push_back(0x20);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) PutBgr(out, canvas.Get(x, y));
  return out;
}

Bytes EncodeJpeg(const Canvas& canvas) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = canvas.Width();
  cinfo.image_height = canvas.Height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space and component count must be set
  // before this call.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < canvas.Height(); ++y) {
    std::vector<uint8_t> row = RgbRow(canvas, y);
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_mem_dest allocates the buffer and has set size by the end of jpeg_finish_compress. The
  // buffer is copied out here and then released with free.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace

Bytes EncodePicture(const Canvas& canvas, PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      return EncodePng(canvas);
    case PictureFormat::kBmp:
      return EncodeBmp(canvas);
    case PictureFormat::kTga:
      return EncodeTga(canvas);
    case PictureFormat::kJpeg:
      return EncodeJpeg(canvas);
  }
  // Reached only by a value outside the enumerators, which yields no bytes.
  return {};
}

}  // namespace standin
