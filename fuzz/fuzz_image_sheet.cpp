// Sheet cutting over any picture file and any cut. A refused cut gives -1 in
// every handle; any other gives count cells of the cell size, each showing
// the picture where the picture covers it and transparent black elsewhere.
//
// The input is the cut (count: 1 byte, columns and rows: 4 bytes each, cell
// width and height: 2 bytes each, all signed and big-endian) and then the
// picture file.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image/decode.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/render/image.h"

namespace {

constexpr size_t kCutBytes = 13;
// The cells one run may ask for, in pixels: cuts above it would test the
// machine's memory, not the cutting.
constexpr int64_t kMaxCutPixels = int64_t{1} << 20;

void Require(bool condition) {
  if (!condition) std::abort();
}

int32_t Signed(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  const int shift = 32 - 8 * bytes;
  return static_cast<int32_t>(value << shift) >> shift;
}

// The game's start directory for the run: a folder of its own, removed at
// the end, where the picture is written for each input. In memory where the
// system has such a folder: on a disk the writes would cost more than the
// cutting.
struct Folder {
  std::string path;
  Folder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "korvanth-sheet-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr);
    path = pattern;
    kit::SetStartDirectory(path);
    kit::SetLogEcho(false);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void WritePicture(const Folder& folder, const uint8_t* bytes, size_t size) {
  FILE* file = std::fopen((folder.path + "/sheet.dat").c_str(), "wb");
  Require(file != nullptr);
  Require(size == 0 || std::fwrite(bytes, 1, size, file) == size);
  Require(std::fclose(file) == 0);
}

uint32_t PictureAt(const kit::Image& picture, int64_t x, int64_t y) {
  if (x >= picture.width || y >= picture.height) return 0;
  return picture.Row(static_cast<int>(y))[x];
}

void CheckCells(const kit::Image& picture, const int* handles, int count, int columns,
                int cellWidth, int cellHeight) {
  for (int i = 0; i < count; ++i) {
    const kit::Image* cell = kit::FindImage(handles[i]);
    Require(cell != nullptr && cell->width == cellWidth && cell->height == cellHeight);
    const int64_t left = int64_t{i % columns} * cellWidth;
    const int64_t top = int64_t{i / columns} * cellHeight;
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < cellWidth; ++x)
        Require(cell->Row(y)[x] == PictureAt(picture, left + x, top + y));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder folder;
  if (size < kCutBytes) return 0;
  const int count = Signed(data, 1);
  const int columns = Signed(data + 1, 4);
  const int rows = Signed(data + 5, 4);
  const int cellWidth = Signed(data + 9, 2);
  const int cellHeight = Signed(data + 11, 2);
  if (int64_t{std::max(count, 0)} * std::max(cellWidth, 0) * std::max(cellHeight, 0) >
      kMaxCutPixels)
    return 0;
  const uint8_t* pictureBytes = data + kCutBytes;
  const size_t pictureSize = size - kCutBytes;
  WritePicture(folder, pictureBytes, pictureSize);

  std::vector<int> handles(static_cast<size_t>(count > 0 ? count : 0) + 1, 12345);
  const int result =
      LoadImageSheet("sheet.dat", count, columns, rows, cellWidth, cellHeight, handles.data());
  Require(handles.back() == 12345);
  if (result == 0) {
    const std::unique_ptr<kit::Image> picture =
        kit::DecodeImage(pictureBytes, pictureSize, nullptr);
    Require(picture != nullptr);
    CheckCells(*picture, handles.data(), count, columns, cellWidth, cellHeight);
  } else {
    Require(result == -1);
    for (int i = 0; i < count; ++i) Require(handles[i] == -1);
  }
  DeleteAllImages(0);
  // Each input starts a log of its own, so the log file stays small.
  kit::CloseLog();
  unlink((folder.path + "/AppLog.txt").c_str());
  return 0;
}
