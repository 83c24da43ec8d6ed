// Pictures loaded from game files: whole, or cut into a sheet of cells.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/image/decode.h"
#include "platform/image/pictures_ahead.h"
#include "platform/kit.h"
#include "platform/log.h"

namespace {

// Checked before the file is read: the picture may take the pixels held
// past the budget, but no more decoding is spent once they are there.
bool HasRoomForAPicture(const char* path) {
  if (kit::HeldFilePixels() < kit::kMaxHeldFilePixels) return true;
  const std::string why = "the pictures held already come to the " +
                          std::to_string(kit::kMaxHeldFilePixels >> 20) + " M decoded pixels (" +
                          std::to_string(kit::kMaxHeldFilePixels * 4 >> 20) +
                          " MB) that all pictures may take together";
  kit::LogUnreadableFile("picture", path, kit::ResolveGamePath(path), why.c_str());
  return false;
}

// The decoded picture, or null after one log line per unreadable file. A
// picture decoded ahead is refused and logged as it would be read now.
std::unique_ptr<kit::Image> LoadPicture(const char* path) {
  if (!path) return nullptr;
  kit::PictureFile file;
  const bool ahead = kit::TakePictureDecodedAhead(path, &file);
  if (!HasRoomForAPicture(path)) return nullptr;
  if (!ahead) file = kit::ReadPictureFile(path);
  if (!file.picture) kit::LogUnreadableFile("picture", path, file.resolved, file.problem.c_str());
  return std::move(file.picture);
}

bool IsSideInRange(int side) {
  return side >= 1 && side <= kit::kMaxImageSide;
}

bool IsValidCut(int count, int columns, int rows, int cellWidth, int cellHeight) {
  return columns >= 1 && rows >= 1 && IsSideInRange(cellWidth) && IsSideInRange(cellHeight) &&
         count <= int64_t{columns} * rows;
}

// A cell the picture covers whole: its rows go straight into a new buffer,
// which is not cleared first only to be written over.
std::unique_ptr<kit::Image> CopyCell(const kit::Image& picture, int64_t left, int64_t top,
                                     int width, int height) {
  auto cell = std::make_unique<kit::Image>();
  cell->width = width;
  cell->height = height;
  cell->pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = picture.Row(static_cast<int>(top) + y) + left;
    cell->pixels.insert(cell->pixels.end(), from, from + width);
  }
  return cell;
}

// The cell's rectangle of the picture, clipped to it; the rest stays clear.
std::unique_ptr<kit::Image> CutCell(const kit::Image& picture, int64_t left, int64_t top, int width,
                                    int height) {
  const int64_t copyWidth = std::clamp<int64_t>(picture.width - left, 0, width);
  const int64_t copyHeight = std::clamp<int64_t>(picture.height - top, 0, height);
  if (copyWidth == width && copyHeight == height)
    return CopyCell(picture, left, top, width, height);
  std::unique_ptr<kit::Image> cell = kit::MakeImage(width, height);
  if (!cell) return nullptr;
  for (int y = 0; y < copyHeight; ++y) {
    const uint32_t* from = picture.Row(static_cast<int>(top) + y) + left;
    std::copy(from, from + copyWidth, cell->Row(y));
  }
  return cell;
}

uint64_t ShareOfSheet(uint64_t sheetPixels, int count, int cell) {
  const uint64_t share = sheetPixels / static_cast<uint64_t>(count);
  return cell == 0 ? sheetPixels - share * static_cast<uint64_t>(count - 1) : share;
}

// Once per file and run: loaders ask for the same pictures at every resource
// load.
void LogIfSmallerThanCells(const char* path, const kit::Image& picture, int64_t columns,
                           int64_t rows, int cellWidth, int cellHeight) {
  if (picture.width >= columns * cellWidth && picture.height >= rows * cellHeight) return;
  kit::LogOnce(kit::ResolveGamePath(path) + "\\cells",
               "picture \"%s\" is %d x %d, smaller than its %lld x %lld cells of %d x %d; "
               "the cells show nothing outside it",
               path, picture.width, picture.height, static_cast<long long>(columns),
               static_cast<long long>(rows), cellWidth, cellHeight);
}

}  // namespace

int LoadImageFile(const char* path) {
  std::unique_ptr<kit::Image> picture = LoadPicture(path);
  return picture ? kit::AddImage(std::move(picture)) : -1;
}

int LoadImageGrid(const char* path, int columns, int rows, int cellWidth, int cellHeight) {
  std::unique_ptr<kit::Image> picture = LoadPicture(path);
  if (!picture) return -1;
  LogIfSmallerThanCells(path, *picture, columns, rows, cellWidth, cellHeight);
  return kit::AddImage(std::move(picture));
}

int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                   int cellHeight, int* handles) {
  if (count <= 0 || handles == nullptr) return -1;
  std::fill_n(handles, count, -1);
  if (!IsValidCut(count, columns, rows, cellWidth, cellHeight)) {
    kit::LogLine("picture \"%s\" cannot be cut into %d cells of %d x %d in %d x %d",
                 path ? path : "", count, cellWidth, cellHeight, columns, rows);
    return -1;
  }
  std::unique_ptr<kit::Image> picture = LoadPicture(path);
  if (!picture) return -1;
  // Only the cells asked for count: a grid's unused last cells need no
  // picture.
  const int64_t usedRows = (int64_t{count} + columns - 1) / columns;
  LogIfSmallerThanCells(path, *picture, std::min(count, columns), usedRows, cellWidth, cellHeight);
  // A sheet of one cell the size of the picture is the picture itself.
  if (count == 1 && picture->width == cellWidth && picture->height == cellHeight) {
    handles[0] = kit::AddImage(std::move(picture));
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    const int64_t left = int64_t{i % columns} * cellWidth;
    const int64_t top = int64_t{i / columns} * cellHeight;
    std::unique_ptr<kit::Image> cell = CutCell(*picture, left, top, cellWidth, cellHeight);
    // The cells share what the sheet cost, so it is given back once all
    // of them are deleted.
    if (cell) cell->filePixels = ShareOfSheet(picture->filePixels, count, i);
    handles[i] = kit::AddImage(std::move(cell));
  }
  return 0;
}
