// The arenas' three layers and their own sprite sheets. Layer 0 is the
// full-screen background; the other two are block and decoration atlases,
// cut by the renderer in 32-px steps, so they are marked in 32 x 32 cells.
#include <string>

#include "canvas.h"
#include "catalogue.h"

namespace {

struct SpriteSheet {
  const char* name;
  standin::Grid grid;
};

constexpr SpriteSheet kSprites[] = {
    {"en00", {6, 5, 64, 64}},    {"shot61", {1, 1, 128, 128}}, {"shot62", {2, 2, 192, 192}},
    {"ef13", {1, 1, 128, 128}},  {"shot63", {2, 1, 16, 48}},   {"en01", {3, 3, 64, 64}},
    {"shadow2", {1, 1, 32, 32}},
};

constexpr int kArenaBackgrounds = 7;  // bg00 .. bg06

}  // namespace

void AddFamily_arenas(standin::Catalogue& catalogue) {
  using standin::Grid;
  using standin::PictureFormat;
  for (int n = 0; n < kArenaBackgrounds; ++n) {
    const std::string base = "Resource\\bg0" + std::to_string(n);
    catalogue.AddPicture(base + ".dat", Grid{1, 1, 640, 480}, PictureFormat::kJpeg,
                         [n](const standin::Entry&, standin::Canvas& canvas) {
                           standin::PaintBackdrop(canvas, 10 + n);
                         });
    // Arena 4 (bg03) lays its first atlas six times over the battle as
    // light shafts.
    if (n == 3) {
      catalogue.AddLightSheet(base + "a.dat", Grid{20, 15, 32, 32}, PictureFormat::kPng);
    } else {
      catalogue.AddCellSheet(base + "a.dat", Grid{20, 15, 32, 32}, PictureFormat::kPng);
    }
    catalogue.AddCellSheet(base + "b.dat", Grid{20, 15, 32, 32}, PictureFormat::kPng);
  }
  for (const SpriteSheet& sheet : kSprites)
    catalogue.AddCellSheet(std::string("Resource\\") + sheet.name + ".dat", sheet.grid,
                           PictureFormat::kPng);
}
