// The two digit strips: legible white digits on the colour key, each cell's
// top-left pixel in its cell colour.
#include "canvas.h"
#include "catalogue.h"
#include "standin_colors.h"

namespace {

void PaintDigits(const standin::Entry& entry, standin::Canvas& canvas) {
  const standin::Grid& grid = entry.grid;
  for (int digit = 0; digit < 10; ++digit) {
    const int x = digit * grid.cellWidth;
    canvas.DrawNumber(x + (grid.cellWidth - 6) / 2, (grid.cellHeight - 10) / 2, digit, 2, 0xFFFFFF);
    canvas.Set(x, 0, standin::CellColorOf(static_cast<uint32_t>(entry.fileIndex), digit));
  }
}

}  // namespace

void AddFamily_digits(standin::Catalogue& catalogue) {
  catalogue.AddPicture("Resource\\font00.dat", standin::Grid{10, 1, 11, 16},
                       standin::PictureFormat::kPng, PaintDigits);
  catalogue.AddPicture("Resource\\font00s.dat", standin::Grid{10, 1, 10, 13},
                       standin::PictureFormat::kPng, PaintDigits);
}
