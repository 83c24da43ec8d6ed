/*
 * Builds picture files in memory. PNG goes through libpng with a callback appending to a vector,
 * JPEG through libjpeg's memory destination, and BMP and TGA are assembled field by field. The
 * Set*Size functions patch the size fields of a finished file at each format's fixed header
 * offsets, recomputing the PNG header checksum so only the size is wrong.
 */
#include "picture_files.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

namespace testsupport {

namespace {

void PutLe16(Bytes* out, uint32_t v) {
  out->push_back(v & 0xFF);
  out->push_back((v >> 8) & 0xFF);
}

void PutLe32(Bytes* out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

void SetLe16(uint8_t* at, uint32_t v) {
  at[0] = v & 0xFF;
  at[1] = (v >> 8) & 0xFF;
}

void SetLe32(uint8_t* at, uint32_t v) {
  SetLe16(at, v & 0xFFFF);
  SetLe16(at + 2, v >> 16);
}

void SetBe16(uint8_t* at, uint32_t v) {
  at[0] = (v >> 8) & 0xFF;
  at[1] = v & 0xFF;
}

void SetBe32(uint8_t* at, uint32_t v) {
  SetBe16(at, v >> 16);
  SetBe16(at + 2, v & 0xFFFF);
}

// 0u - (crc & 1) is all ones only when the low bit is set, so the constant is XORed in just for
// those bits; the result is inverted at the end.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBgr(Bytes* out, uint32_t argb, int bits) {
  out->push_back(argb & 0xFF);
  out->push_back((argb >> 8) & 0xFF);
  out->push_back((argb >> 16) & 0xFF);
  if (bits == 32) out->push_back(argb >> 24);
}

// libpng's write callback: the io pointer is the output vector given to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

int PngChannels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

void SetPngChunks(png_structp png, png_infop info, const PngPicture& p) {
  png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!p.palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(p.palette.data()),
                 static_cast<int>(p.palette.size() / 3));
  if (p.transparency.empty()) return;
  if (p.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_tRNS(png, info, p.transparency.data(), static_cast<int>(p.transparency.size()),
                 nullptr);
    return;
  }
  // Otherwise the body is a colour key of big-endian pairs: two bytes for gray, six for red, green
  // and blue; the first pair also fills gray, and at least two bytes are read.
  png_color_16 key{};
  key.gray = static_cast<png_uint_16>(p.transparency[0] << 8 | p.transparency[1]);
  if (p.transparency.size() >= 6) {
    key.red = key.gray;
    key.green = static_cast<png_uint_16>(p.transparency[2] << 8 | p.transparency[3]);
    key.blue = static_cast<png_uint_16>(p.transparency[4] << 8 | p.transparency[5]);
  }
  png_set_tRNS(png, info, nullptr, 0, &key);
}

bool WritePngInto(png_structp png, png_infop info, const PngPicture& p,
                  std::vector<png_bytep>* rows, Bytes* out) {
  // libpng jumps back here on an error, so the caller gets false and still frees the structs.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, nullptr);
  SetPngChunks(png, info, p);
  png_write_info(png, info);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

// Packets of at most 128 pixels: two or more equal pixels become a repeat packet, 0x80 | (count -
// 1) then one pixel; a raw packet grows until the next two pixels are equal. A A A B C C gives
// 0x82 A, 0x00 B, 0x81 C. Packets may cross row ends.
void TgaRunLength(const Pixels& ordered, int bits, Bytes* out) {
  const size_t n = ordered.size();
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 128 && ordered[i + run] == ordered[i]) ++run;
    if (run >= 2) {
      out->push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      PutBgr(out, ordered[i], bits);
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < n && raw < 128 &&
           !(i + raw + 1 < n && ordered[i + raw] == ordered[i + raw + 1]))
      ++raw;
    out->push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k) PutBgr(out, ordered[i + k], bits);
    i += raw;
  }
}

}  // namespace

PngPicture Png(int width, int height, int colorType, int bitDepth, Bytes rows, Bytes palette,
               Bytes transparency) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colorType = colorType;
  p.bitDepth = bitDepth;
  p.rows = std::move(rows);
  p.palette = std::move(palette);
  p.transparency = std::move(transparency);
  return p;
}

Bytes WritePng(const PngPicture& p) {
  // Bytes per unpadded row: 3 pixels of 4-bit palette samples take (12 + 7) / 8 = 2.
  const size_t rowBytes =
      (static_cast<size_t>(p.width) * PngChannels(p.colorType) * p.bitDepth + 7) / 8;
  if (p.rows.size() != rowBytes * p.height) throw std::invalid_argument("PNG rows size");
  // A copy, because libpng takes non-const row pointers.
  Bytes samples = p.rows;
  std::vector<png_bytep> rows(p.height);
  for (int y = 0; y < p.height; ++y) rows[y] = samples.data() + y * rowBytes;
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = WritePngInto(png, info, p, &rows, &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("PNG writer failed");
  return out;
}

Bytes WriteJpeg(int width, int height, int components, const Bytes& samples, JpegMode mode) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and sets size as it finishes; it is copied out and freed below.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Full-resolution colour, so flat areas come back close to what went in.
  cinfo.comp_info[0].h_samp_factor = 1;
  cinfo.comp_info[0].v_samp_factor = 1;
  // Declared outside the if so scan_info still points at live memory while compression runs.
  std::vector<jpeg_scan_info> scans;
  if (mode == JpegMode::kProgressive) jpeg_simple_progression(&cinfo);
  if (mode == JpegMode::kArithmetic) cinfo.arith_code = TRUE;
  if (mode == JpegMode::kManyScans) {
    // One scan per coefficient and bit plane: far more than any encoder makes.
    scans.push_back({1, {0}, 0, 0, 0, 1});
    scans.push_back({1, {0}, 0, 0, 1, 0});
    for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, 0, 1});
    for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, 1, 0});
    cinfo.scan_info = scans.data();
    cinfo.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // One row per call at width * components bytes; the cast is because libjpeg takes non-const
    // rows.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(cinfo.next_scanline) *
                                                             width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

Bytes WriteBmp(int width, int height, int bits, const Pixels& pixels, bool topDown) {
  // Rows pad to 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12.
  const int stride = (width * bits + 31) / 32 * 4;
  Bytes out = {'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header, so pixels start right after them.
  PutLe32(&out, 54 + stride * height);
  PutLe32(&out, 0);
  PutLe32(&out, 54);
  PutLe32(&out, 40);
  PutLe32(&out, width);
  // A negative height marks top-down rows; conversion to uint32_t keeps its two's-complement bits.
  PutLe32(&out, topDown ? -height : height);
  PutLe16(&out, 1);
  PutLe16(&out, bits);
  for (int i = 0; i < 6; ++i) PutLe32(&out, 0);
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) PutBgr(&out, pixels[y * width + x], bits);
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes WriteBmp8(int width, int height, const Pixels& palette, const Bytes& indices) {
  const int stride = (width + 3) / 4 * 4;
  // The palette sits between header and pixels, four bytes per entry: blue, green, red, zero.
  const int offset = 54 + 4 * static_cast<int>(palette.size());
  Bytes out = {'B', 'M'};
  PutLe32(&out, offset + stride * height);
  PutLe32(&out, 0);
  PutLe32(&out, offset);
  PutLe32(&out, 40);
  PutLe32(&out, width);
  PutLe32(&out, height);
  PutLe16(&out, 1);
  PutLe16(&out, 8);
  PutLe32(&out, 0);
  PutLe32(&out, stride * height);
  PutLe32(&out, 0);
  PutLe32(&out, 0);
  PutLe32(&out, static_cast<uint32_t>(palette.size()));
  PutLe32(&out, 0);
  for (uint32_t entry : palette) PutBgr(&out, entry & 0x00FFFFFF, 32);
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) out.push_back(indices[y * width + x]);
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes WriteTga(int width, int height, const Pixels& pixels, const TgaOptions& options) {
  // Image type 10 for run-length or 2 for raw true colour; the other ten bytes stay zero before
  // width and height.
  Bytes out = {0, 0, static_cast<uint8_t>(options.runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutLe16(&out, width);
  PutLe16(&out, height);
  out.push_back(static_cast<uint8_t>(options.bits));
  // Descriptor: 8 alpha bits at 32 bits per pixel, 0x20 for top origin, 0x10 for right to left.
  out.push_back(static_cast<uint8_t>((options.bits == 32 ? 8 : 0) | (options.topOrigin ? 0x20 : 0) |
                                     (options.rightToLeft ? 0x10 : 0)));
  // Pixels rearranged into the order the file stores them, bottom row first unless topOrigin.
  Pixels ordered;
  for (int row = 0; row < height; ++row) {
    const int y = options.topOrigin ? row : height - 1 - row;
    for (int col = 0; col < width; ++col) {
      const int x = options.rightToLeft ? width - 1 - col : col;
      ordered.push_back(pixels[y * width + x]);
    }
  }
  if (options.runLength) {
    TgaRunLength(ordered, options.bits, &out);
  } else {
    for (uint32_t pixel : ordered) PutBgr(&out, pixel, options.bits);
  }
  return out;
}

void SetPngSize(Bytes* png, uint32_t width, uint32_t height) {
  // After the 8-byte signature and the IHDR length and type, width and height take bytes 16 to 23;
  // the checksum covers type plus 13 data bytes, 17 in all, and sits at 29.
  SetBe32(png->data() + 16, width);
  SetBe32(png->data() + 20, height);
  SetBe32(png->data() + 29, Crc32(png->data() + 12, 17));
}

void SetJpegSize(Bytes* jpeg, uint16_t width, uint16_t height) {
  // Skips each segment by its two-byte length until a frame header marker; there height follows
  // the marker, length and precision byte, and width follows height.
  for (size_t at = 2; at + 9 < jpeg->size();) {
    const uint8_t marker = (*jpeg)[at + 1];
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA) {
      SetBe16(jpeg->data() + at + 5, height);
      SetBe16(jpeg->data() + at + 7, width);
      return;
    }
    at += 2 + ((*jpeg)[at + 2] << 8 | (*jpeg)[at + 3]);
  }
  throw std::invalid_argument("JPEG without a frame header");
}

void SetBmpSize(Bytes* bmp, int32_t width, int32_t height) {
  // Offsets 18 and 22 lie in the info header after the 14-byte file header.
  SetLe32(bmp->data() + 18, static_cast<uint32_t>(width));
  SetLe32(bmp->data() + 22, static_cast<uint32_t>(height));
}

void SetTgaSize(Bytes* tga, uint16_t width, uint16_t height) {
  SetLe16(tga->data() + 12, width);
  SetLe16(tga->data() + 14, height);
}

}  // namespace testsupport
