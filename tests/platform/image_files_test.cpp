// Pictures loaded from game files, whole or cut into sheets of cells.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/decode.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/render/image.h"
#include "support/headless_kit.h"
#include "support/picture_files.h"

namespace {

using testsupport::Bytes;
using testsupport::Pixels;

constexpr int kCellW = 4;
constexpr int kCellH = 3;

// A 3 x 2 sheet of 4 x 3 cells: each pixel says which cell and where in it.
uint32_t SheetPixel(int x, int y) {
  const int cell = (y / kCellH) * 3 + x / kCellW;
  return 0xFF000000u | cell << 16 | (x % kCellW) << 8 | (y % kCellH);
}

Pixels SheetPixels(int width, int height) {
  Pixels pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(SheetPixel(x, y));
  return pixels;
}

std::string AsString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class PictureFiles : public testsupport::HeadlessKit {
 protected:
  int CountLogLines(const std::string& needle) {
    std::istringstream lines(ReadLog());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
      count += line.find(needle) != std::string::npos;
    return count;
  }

  void WriteSheet(const std::string& path, int width, int height) {
    WriteFile(path, AsString(testsupport::WriteBmp(width, height, 24, SheetPixels(width, height),
                                                   false)));
  }

  // A 6 x 4 picture cut into four 4 x 3 cells in 3 x 2: the first cell whole
  // but for one row, the second cut at x = 6, the third outside it, the
  // fourth (second row) holding only the picture's last row.
  void LoadSmallSheet() {
    int handles[4] = {};
    ASSERT_EQ(LoadImageSheet("Resource\\small.dat", 4, 3, 2, kCellW, kCellH, handles), 0);
    const kit::Image* first = kit::FindImage(handles[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Row(2)[1], SheetPixel(1, 2));
    const kit::Image* second = kit::FindImage(handles[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Row(0)[0], SheetPixel(4, 0));
    EXPECT_EQ(second->Row(0)[1], SheetPixel(5, 0));
    EXPECT_EQ(second->Row(0)[2], 0u);
    EXPECT_EQ(second->Row(2)[3], 0u);
    const kit::Image* third = kit::FindImage(handles[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pixels, Pixels(kCellW * kCellH, 0u));
    const kit::Image* fourth = kit::FindImage(handles[3]);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->Row(0)[3], SheetPixel(3, 3));
    EXPECT_EQ(fourth->Row(1)[0], 0u);
  }
};

TEST_F(PictureFiles, TellsTheFormatByContentNotByName) {
  const Pixels pixels = SheetPixels(4, 3);
  struct {
    const char* file;
    const char* gamePath;
    Bytes bytes;
  } cases[] = {
      {"Resource/bg00.dat", "Resource\\bg00.dat", testsupport::WriteBmp(4, 3, 24, pixels, true)},
      {"looks.png", "looks.png", testsupport::WriteTga(4, 3, pixels, {32, true, false, false})},
      {"looks.bmp", "looks.bmp", testsupport::WriteBmp(4, 3, 32, pixels, false)},
      {"looks.jpg", "looks.jpg", testsupport::WriteTga(4, 3, pixels, {24, false, true, false})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, AsString(c.bytes));
    const int handle = LoadImageFile(c.gamePath);
    ASSERT_GT(handle, 0);
    const kit::Image* image = kit::FindImage(handle);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, pixels);
  }
}

TEST_F(PictureFiles, MissingOrUndecodableFileGivesMinusOneAndOneLogLine) {
  WriteFile("Resource/broken.dat", "this is no picture");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(LoadImageFile("Resource\\missing.dat"), -1);
    EXPECT_EQ(LoadImageFile("Resource\\broken.dat"), -1);
  }
  EXPECT_EQ(CountLogLines("missing.dat"), 1) << ReadLog();
  EXPECT_EQ(CountLogLines("broken.dat"), 1) << ReadLog();
  EXPECT_NE(ReadLog().find("not a PNG, JPEG, BMP or TGA picture"), std::string::npos) << ReadLog();
}

TEST_F(PictureFiles, SheetIsCutRowByRowIntoCountCells) {
  WriteSheet("Resource/sheet.dat", 3 * kCellW, 2 * kCellH);
  int handles[7] = {0, 0, 0, 0, 0, 0, 12345};
  // Five of the six cells: the last handle slots are left alone.
  ASSERT_EQ(LoadImageSheet("Resource\\sheet.dat", 5, 3, 2, kCellW, kCellH, handles), 0);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const kit::Image* cell = kit::FindImage(handles[i]);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->width, kCellW);
    ASSERT_EQ(cell->height, kCellH);
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x)
        EXPECT_EQ(cell->Row(y)[x], 0xFF000000u | i << 16 | x << 8 | y) << x << "," << y;
  }
  EXPECT_EQ(handles[5], 0);
  EXPECT_EQ(handles[6], 12345);
}

TEST_F(PictureFiles, SheetFailuresSetEveryEntryToMinusOne) {
  WriteSheet("Resource/sheet.dat", 3 * kCellW, 2 * kCellH);
  WriteFile("Resource/broken.dat", "BM not really");
  struct {
    const char* name;
    const char* path;
    int count, columns, rows, cellW, cellH;
  } cases[] = {
      {"missing file", "Resource\\none.dat", 4, 3, 2, kCellW, kCellH},
      {"undecodable file", "Resource\\broken.dat", 4, 3, 2, kCellW, kCellH},
      {"no columns", "Resource\\sheet.dat", 4, 0, 2, kCellW, kCellH},
      {"negative rows", "Resource\\sheet.dat", 4, 3, -2, kCellW, kCellH},
      {"zero-wide cells", "Resource\\sheet.dat", 4, 3, 2, 0, kCellH},
      {"cells past the side limit", "Resource\\sheet.dat", 4, 3, 2, kCellW, 100000},
      {"more cells than the grid", "Resource\\sheet.dat", 7, 3, 2, kCellW, kCellH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int handles[8] = {0, 0, 0, 0, 0, 0, 0, 777};
    EXPECT_EQ(LoadImageSheet(c.path, c.count, c.columns, c.rows, c.cellW, c.cellH, handles), -1);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(handles[i], -1) << i;
    EXPECT_EQ(handles[7], 777);
  }
}

TEST_F(PictureFiles, SheetWithNoCellsOrNoArrayDoesNothing) {
  WriteSheet("Resource/sheet.dat", 3 * kCellW, 2 * kCellH);
  int handles[2] = {55, 66};
  EXPECT_EQ(LoadImageSheet("Resource\\sheet.dat", 0, 3, 2, kCellW, kCellH, handles), -1);
  EXPECT_EQ(LoadImageSheet("Resource\\sheet.dat", -3, 3, 2, kCellW, kCellH, handles), -1);
  EXPECT_EQ(handles[0], 55);
  EXPECT_EQ(handles[1], 66);
  EXPECT_EQ(LoadImageSheet("Resource\\sheet.dat", 2, 3, 2, kCellW, kCellH, nullptr), -1);
}

// Said once per file and run, though every resource load cuts it again.
TEST_F(PictureFiles, PictureSmallerThanTheCutLeavesTheRestTransparent) {
  WriteSheet("Resource/small.dat", 6, 4);
  LoadSmallSheet();
  LoadSmallSheet();
  EXPECT_EQ(CountLogLines("picture \"Resource\\small.dat\" is 6 x 4, smaller than its 3 x 2 "
                          "cells of 4 x 3"),
            1)
      << ReadLog();
}

// Only the cells asked for need the picture: the grid's unused last cells
// do not.
TEST_F(PictureFiles, PictureThatHoldsEveryCellAskedForIsCutWithoutALine) {
  WriteSheet("Resource/sheet.dat", 2 * kCellW, 2 * kCellH);
  int handles[3] = {};
  ASSERT_EQ(LoadImageSheet("Resource\\sheet.dat", 3, 2, 3, kCellW, kCellH, handles), 0);
  ASSERT_EQ(LoadImageSheet("Resource\\sheet.dat", 1, 3, 1, kCellW, kCellH, handles), 0);
  EXPECT_EQ(CountLogLines("sheet.dat"), 0) << ReadLog();
}

// A picture drawn from whole but addressed as a grid (the glyph sheets) is
// kept as it is, and a grid it does not hold is said once per file and run.
TEST_F(PictureFiles, GridPictureIsLoadedWholeAndOneSmallerThanItsGridIsSaid) {
  WriteSheet("Resource/grid.dat", 3 * kCellW, 2 * kCellH);
  struct Case {
    const char* name;
    int columns, rows;
    bool said;
  };
  const Case cases[] = {
      {"the picture's own grid", 3, 2, false},
      {"fewer cells than it holds", 2, 1, false},
      {"one column more", 4, 2, true},
      {"one row more", 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::CloseLog();
    std::filesystem::remove(Dir() + "/AppLog.txt");
    for (int load = 0; load < 2; ++load) {
      const kit::Image* picture =
          kit::FindImage(LoadImageGrid("Resource\\grid.dat", c.columns, c.rows, kCellW, kCellH));
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->pixels, SheetPixels(3 * kCellW, 2 * kCellH));
    }
    EXPECT_EQ(CountLogLines("picture \"Resource\\grid.dat\" is 12 x 6, smaller than its"),
              c.said ? 1 : 0)
        << ReadLog();
  }
  EXPECT_EQ(LoadImageGrid("Resource\\none.dat", 3, 2, kCellW, kCellH), -1);
}

// The memory of deleted pictures serves the next ones; whatever a new
// picture does not take from its file must still read as transparent black.
TEST_F(PictureFiles, PicturesLoadedAfterOthersAreFreedShowNothingOfThem) {
  WriteSheet("Resource/cell.dat", kCellW, kCellH);
  WriteSheet("Resource/small.dat", 6, 4);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 6; ++i) ASSERT_GT(LoadImageFile("Resource\\cell.dat"), 0);
    const int one = LoadImageFile("Resource\\cell.dat");
    ASSERT_EQ(DeleteImage(one, 0), 0);
    const kit::Image* blank = kit::FindImage(CreateBlankImage(kCellW, kCellH));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->pixels, Pixels(kCellW * kCellH, 0u));
    DeleteAllImages(0);
    LoadSmallSheet();
    DeleteAllImages(0);
  }
}

TEST_F(PictureFiles, DrawImageFileAtDrawsTheFileAndFreesIt) {
  Pixels pixels = SheetPixels(3, 2);
  pixels[1] = 0xFF00FF00;  // pure green: left out under the colour key
  WriteFile("Resource/loading.dat", AsString(testsupport::WriteBmp(3, 2, 24, pixels, false)));
  SetColorKey(0, 255, 0);
  SetBlendMode(BLEND_NONE, 255);
  ASSERT_EQ(DrawImageFileAt(10, 20, "Resource\\loading.dat", 1), 0);
  const kit::Image& screen = kit::BackBuffer();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(screen.Row(20 + y)[10 + x], x == 1 && y == 0 ? 0xFF000000u : pixels[y * 3 + x])
          << x << "," << y;
  // The picture it drew is gone: the handle before the next one names nothing.
  const int next = LoadImageFile("Resource\\loading.dat");
  ASSERT_GT(next, 1);
  EXPECT_EQ(kit::FindImage(next - 1), nullptr);

  const kit::PictureBuffer before = screen.pixels;
  EXPECT_EQ(DrawImageFileAt(0, 0, "Resource\\missing.dat", 1), -1);
  EXPECT_EQ(screen.pixels, before);
}

// 4096 x 4096 pictures in every file took a quarter of a minute to load:
// once the pictures held stand for the budget of decoded pixels, the next
// are refused before they are decoded, each file named once, until some of
// those held are deleted.
TEST_F(PictureFiles, DecodedPicturesStayWithinTheirBudget) {
  const int side = 2048;
  const uint64_t each = uint64_t{side} * side;
  const uint64_t fit = (kit::kMaxHeldFilePixels + each - 1) / each;
  // One bit a pixel, all black: a few kilobytes that decode to 16 MB. Cut
  // to one pixel, it holds next to nothing, but its decoding counts.
  const Bytes rows(static_cast<size_t>(side) * side / 8, 0);
  WriteFile(
      "Resource/big.dat",
      AsString(testsupport::WritePng(testsupport::Png(side, side, PNG_COLOR_TYPE_GRAY, 1, rows))));
  std::vector<int> cells;
  for (uint64_t i = 0; i < fit + 2; ++i) {
    int cell = 0;
    LoadImageSheet("Resource\\big.dat", 1, 1, 1, 1, 1, &cell);
    EXPECT_EQ(cell > 0, i < fit) << i;
    cells.push_back(cell);
  }
  EXPECT_EQ(CountLogLines("big.dat"), 1) << ReadLog();
  EXPECT_EQ(CountLogLines("that all pictures may take together"), 1) << ReadLog();
  ASSERT_EQ(DeleteImage(cells[0], 0), 0);
  EXPECT_GT(LoadImageFile("Resource\\big.dat"), 0);
  EXPECT_EQ(LoadImageFile("Resource\\big.dat"), -1);
  DeleteAllImages(0);
  EXPECT_GT(LoadImageFile("Resource\\big.dat"), 0);
}

}  // namespace
