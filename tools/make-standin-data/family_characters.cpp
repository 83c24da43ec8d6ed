// Each character's sprite sheets for every costume, portraits, faces and
// name plate, under the names the resource loader builds from the
// character codes.
#include <cstdio>
#include <string>

#include "catalogue.h"

namespace {

struct Character {
  const char* code;
  int rows;          // of the 10-column sprite sheet (character 9: 3 x 1)
  bool secondSheet;  // "c_%s0%db.dat" per costume, same cut
};

constexpr Character kCharacters[] = {
    {"ka", 40, false}, {"te", 32, false}, {"wo", 32, false}, {"ni", 33, true},
    {"da", 32, false}, {"po", 36, true},  {"gi", 32, false}, {"fe", 27, false},
    {"za", 27, false}, {"bu", 1, false},  {"hi", 40, false},
};
constexpr int kCostumes = 4;
constexpr int kCellSide = 64;

std::string Path(const char* format, const char* code, int number) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, code, number);
  return buffer;
}

}  // namespace

void AddFamily_characters(standin::Catalogue& catalogue) {
  using standin::Grid;
  using standin::PictureFormat;
  for (int id = 0; id < 11; ++id) {
    const Character& c = kCharacters[id];
    const Grid sprites =
        id == 9 ? Grid{3, 1, kCellSide, kCellSide} : Grid{10, c.rows, kCellSide, kCellSide};
    for (int costume = 0; costume < kCostumes; ++costume) {
      catalogue.AddCellSheet(Path("Resource\\c_%s0%d.dat", c.code, costume), sprites,
                             PictureFormat::kPng);
      if (c.secondSheet)
        catalogue.AddCellSheet(Path("Resource\\c_%s0%db.dat", c.code, costume), sprites,
                               PictureFormat::kPng);
    }
    // Character 9's portraits are the story's alone (it speaks at stages 5
    // and 6); no battle loads them, nor its faces or name plate.
    catalogue.AddCellSheet(Path("Resource\\b_%s.dat", c.code, 0), Grid{5, 2, 360, 480},
                           PictureFormat::kPng);
    if (id == 9) continue;
    catalogue.AddCellSheet("Resource\\face_0" + std::to_string(id) + ".dat", Grid{12, 2, 64, 48},
                           PictureFormat::kBmp);
    catalogue.AddCellSheet("Resource\\fonts0" + std::to_string(id) + ".dat", Grid{1, 4, 256, 16},
                           PictureFormat::kTga);
  }
  catalogue.AddCellSheet("Resource\\c_za00b.dat", Grid{4, 4, kCellSide, kCellSide},
                         PictureFormat::kPng);
}
