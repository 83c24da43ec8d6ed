// JPEG through libjpeg's 6b interface, read from memory as grey or RGB.
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/image/decoders.h"

namespace kit {

namespace {

// Every 8 x 8 block costs at least one bit of entropy-coded data; a file that
// declares more blocks than it has bits cannot hold its picture.
constexpr uint64_t kMaxBlocksPerByte = 8;
// Progressive pictures keep every coefficient in memory; none of ours need
// this much, and a hostile header must not get more.
constexpr long kMaxDecoderMemory = 256L << 20;
// Real progressive files have about ten scans; thousands of tiny ones would
// each walk the whole picture.
constexpr int kMaxScans = 100;
constexpr long kMaxWarnings = 100;

struct JpegErrors {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr cinfo, const char* message) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", message);
  std::longjmp(errors->jump, 1);
}

// The default handler calls exit().
[[noreturn]] void OnError(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  Fail(cinfo, message);
}

// Past the end of the data, or at a marker in the middle of it, libjpeg warns
// and fills the rest of the picture with grey; that is how a 198-byte file
// kept a reader busy for minutes, so those warnings end the decode.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || ++cinfo->err->num_warnings > kMaxWarnings)
    OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    Fail(cinfo, "JPEG has too many scans");
}

bool FitsInFile(const jpeg_decompress_struct& cinfo, size_t fileSize) {
  const uint64_t blocks =
      ((uint64_t{cinfo.image_width} + 7) / 8) * ((uint64_t{cinfo.image_height} + 7) / 8);
  return blocks <= fileSize * kMaxBlocksPerByte;
}

void CopyRow(const JSAMPLE* samples, int components, uint32_t* out, int width) {
  for (int x = 0; x < width; ++x, samples += components) {
    const uint32_t r = samples[0];
    const uint32_t g = components == 3 ? samples[1] : r;
    const uint32_t b = components == 3 ? samples[2] : r;
    out[x] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

// Everything that needs cleaning up lives in the caller, so a longjmp out of
// libjpeg skips no destructor.
bool ReadJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors, jpeg_progress_mgr* progress,
              const uint8_t* data, size_t size, std::unique_ptr<Image>* image,
              std::string* tooLarge) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = progress;
  cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (!FitsPictureCap(cinfo->image_width, cinfo->image_height, "JPEG", tooLarge)) return false;
  if (!FitsInFile(*cinfo, size))
    Fail(reinterpret_cast<j_common_ptr>(cinfo), "JPEG declares more pixels than the file can hold");
  cinfo->out_color_space = cinfo->num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(cinfo);
  // Every scanline is read and copied, a damaged file's too.
  *image = MakeImageToFill(static_cast<int>(cinfo->output_width),
                           static_cast<int>(cinfo->output_height));
  if (!*image) Fail(reinterpret_cast<j_common_ptr>(cinfo), "JPEG size out of range");
  const int components = cinfo->output_components;
  JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               cinfo->output_width * components, 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    jpeg_read_scanlines(cinfo, row, 1);
    CopyRow(row[0], components, (*image)->Row(y), (*image)->width);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

bool HasJpegSignature(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::unique_ptr<Image> DecodeJpeg(const uint8_t* data, size_t size, std::string* error) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  std::unique_ptr<Image> image;
  std::string tooLarge;
  const bool ok = ReadJpeg(&cinfo, &errors, &progress, data, size, &image, &tooLarge);
  jpeg_destroy_decompress(&cinfo);
  if (ok) return image;
  *error = tooLarge.empty() ? errors.message : tooLarge;
  return nullptr;
}

}  // namespace kit
