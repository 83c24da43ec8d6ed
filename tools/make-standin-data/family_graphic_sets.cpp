// The sheets of the menu and battle graphic sets, cut as the resource loader
// cuts them. A name in both sets is one file.
#include <set>
#include <string>

#include "canvas.h"
#include "catalogue.h"
#include "standin_colors.h"

namespace {

struct Sheet {
  const char* name;
  int cells;
  int columns;
  int rows;
  int cellWidth;
  int cellHeight;
};

constexpr Sheet kMenuSet[] = {
    {"g_o2", 1, 1, 1, 424, 252},  {"g_o", 1, 1, 1, 326, 55},     {"bst", 6, 3, 2, 320, 240},
    {"push", 1, 1, 1, 102, 13},   {"c_logo", 1, 1, 1, 203, 47},  {"c_logo2", 1, 1, 1, 170, 10},
    {"mapt", 10, 1, 10, 273, 47}, {"name", 12, 1, 12, 256, 44},  {"font01", 14, 1, 14, 231, 53},
    {"font02", 6, 1, 6, 96, 25},  {"font03", 9, 1, 9, 256, 12},  {"font04", 10, 1, 10, 126, 20},
    {"font05", 1, 1, 1, 958, 12}, {"font06", 6, 6, 1, 146, 222}, {"line", 1, 1, 1, 446, 2},
    {"bgt00", 1, 1, 1, 640, 480}, {"bgt01", 1, 1, 1, 640, 480},  {"bgt02", 1, 1, 1, 640, 480},
    {"bgt03", 1, 1, 1, 640, 480}, {"logo00", 1, 1, 1, 540, 95},  {"green", 1, 1, 1, 334, 30},
    {"kak", 1, 1, 1, 187, 174},   {"c_bg", 6, 6, 1, 108, 384},   {"p_num", 5, 1, 5, 52, 11},
    {"numt", 3, 1, 3, 54, 50},    {"wait", 1, 1, 1, 160, 64},    {"font07", 1, 1, 1, 138, 13},
    {"font08", 2, 1, 2, 51, 50},  {"font11", 2, 1, 2, 115, 12},  {"font12", 1, 1, 1, 172, 20},
    {"star", 2, 2, 1, 25, 25},
};

constexpr Sheet kBattleSet[] = {
    {"name", 12, 1, 12, 256, 44},  {"tree", 2, 2, 1, 128, 208},    {"p_num", 5, 1, 5, 52, 11},
    {"symbol", 10, 5, 2, 24, 24},  {"names", 6, 1, 6, 128, 12},    {"ready01", 3, 1, 3, 192, 21},
    {"ready02", 18, 9, 2, 75, 71}, {"ready03", 1, 1, 1, 224, 128}, {"shot01", 8, 8, 1, 16, 16},
    {"shot02", 16, 8, 2, 32, 32},  {"shot02b", 16, 8, 2, 48, 48},  {"shot04", 1, 1, 1, 96, 48},
    {"shot05", 1, 1, 1, 128, 64},  {"shot06", 2, 1, 2, 180, 72},   {"shot07", 1, 1, 1, 16, 16},
    {"shot08", 1, 1, 1, 96, 96},   {"shot09", 1, 1, 1, 128, 128},  {"shot10", 3, 3, 1, 128, 128},
    {"shot11", 4, 2, 2, 64, 64},   {"shot12", 1, 1, 1, 128, 128},  {"shot13", 1, 1, 1, 160, 160},
    {"shot14", 1, 1, 1, 128, 128}, {"shot15", 2, 2, 1, 32, 32},    {"shot16", 1, 1, 1, 160, 160},
    {"shot17", 1, 1, 1, 64, 64},   {"shot18", 1, 1, 1, 48, 32},    {"shot19", 1, 1, 1, 160, 160},
    {"shot20", 2, 2, 1, 32, 32},   {"shot21", 1, 1, 1, 128, 128},  {"shot22", 1, 1, 1, 80, 80},
    {"shot23", 2, 2, 1, 32, 32},   {"shot24", 1, 1, 1, 64, 64},    {"shot25", 1, 1, 1, 128, 128},
    {"shot26", 14, 7, 2, 32, 32},  {"shot27", 1, 1, 1, 160, 96},   {"shot28", 1, 1, 1, 64, 64},
    {"shot29", 1, 1, 1, 24, 24},   {"shot30", 2, 1, 2, 400, 64},   {"font10", 7, 7, 1, 82, 80},
    {"font13", 1, 1, 1, 194, 12},  {"fram", 2, 2, 1, 320, 480},    {"gauge2", 2, 1, 2, 246, 13},
    {"gauge1", 1, 1, 1, 13, 140},  {"shadow", 4, 1, 4, 60, 60},    {"hit", 25, 5, 5, 160, 160},
    {"item", 36, 6, 6, 16, 16},    {"card", 16, 4, 4, 32, 32},     {"ef01", 1, 1, 1, 128, 64},
    {"ef02", 1, 1, 1, 128, 128},   {"ef03", 1, 1, 1, 160, 160},    {"ef04", 1, 1, 1, 48, 96},
    {"ef05", 1, 1, 1, 256, 256},   {"ef06", 1, 1, 1, 256, 256},    {"ef07", 1, 1, 1, 256, 256},
    {"ef08", 2, 1, 2, 360, 360},   {"ef09", 16, 4, 4, 160, 160},   {"ef10", 12, 6, 2, 96, 96},
    {"ef11", 1, 1, 1, 128, 128},   {"ef12", 1, 1, 1, 640, 480},    {"ef14", 1, 1, 1, 256, 128},
    {"ef15", 1, 1, 1, 64, 64},     {"ef16", 1, 1, 1, 512, 128},    {"ef17", 1, 1, 1, 160, 160},
    {"ef18", 1, 1, 1, 640, 480},   {"ef19", 1, 1, 1, 160, 160},    {"ef20", 1, 1, 1, 160, 160},
    {"ef21", 20, 5, 4, 64, 64},    {"ef22", 1, 1, 1, 128, 128},    {"ef23", 10, 5, 2, 128, 128},
    {"ef24", 4, 4, 1, 32, 64},     {"ef25", 1, 1, 1, 128, 128},    {"ef26", 3, 3, 1, 24, 24},
    {"ef27", 16, 4, 4, 160, 160},  {"font01s", 1, 1, 1, 37, 12},   {"font02s", 1, 1, 1, 168, 29},
    {"shot41", 6, 1, 6, 400, 160}, {"shot42", 1, 1, 1, 72, 144},   {"shot43", 2, 1, 2, 80, 80},
    {"shot44", 16, 4, 4, 32, 32},  {"shot45", 1, 1, 1, 128, 128},  {"shot46", 1, 1, 1, 96, 24},
    {"cont01", 1, 1, 1, 570, 480}, {"cont02", 1, 1, 4, 278, 18},   {"cont03", 2, 1, 2, 78, 34},
};

constexpr int kScreenWidth = 640;
constexpr int kTitleLogoX = 136;

// The head-up display frame's opaque parts, in its left half (cell 0) with
// x from the screen's left edge; the right half (cell 1) mirrors them. They
// lie under the panels: the top band under the hit-point bars, name plates
// and round time, the bottom band under the bottom row's, the side edge
// under the gauges and spell-stock symbols, and the corners under the faces
// and the win stars. The rest is colour key, so the arena shows through.
struct Rect {
  int x, y, w, h;
};
constexpr Rect kFrameParts[] = {
    {0, 0, 320, 32},  {0, 448, 320, 32}, {0, 0, 20, 480},   {0, 0, 68, 52},
    {0, 428, 68, 52}, {0, 0, 40, 100},   {0, 380, 40, 100},
};

bool InFramePart(int x, int y) {
  for (const Rect& r : kFrameParts)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

// The marked cells, keyed out where the display leaves the arena open.
void PaintHudFrame(const standin::Entry& entry, standin::Canvas& canvas) {
  const standin::Grid& grid = entry.grid;
  standin::PaintCellSheet(canvas, entry.fileIndex, grid.columns, grid.rows, grid.cellWidth,
                          grid.cellHeight);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const int inCell = x % grid.cellWidth;
      const int fromSide = x < grid.cellWidth ? inCell : grid.cellWidth - 1 - inCell;
      if (!InFramePart(fromSide, y % grid.cellHeight)) canvas.Set(x, y, standin::kColorKey);
    }
  }
}

// The player counts share one light fill, so that nothing but the game's
// own dimming tells the chosen count from the others; each keeps its cell
// colour at the probe point.
void PaintPlayerCounts(const standin::Entry& entry, standin::Canvas& canvas) {
  const standin::Grid& grid = entry.grid;
  standin::PaintCellSheet(canvas, entry.fileIndex, grid.columns, grid.rows, grid.cellWidth,
                          grid.cellHeight);
  for (int cell = 0; cell < grid.columns * grid.rows; ++cell) {
    const int left = (cell % grid.columns) * grid.cellWidth;
    const int top = (cell / grid.columns) * grid.cellHeight;
    canvas.FillRect(left + 1, top + 1, grid.cellWidth - 2, grid.cellHeight - 2,
                    standin::kPlayerCountFill);
    canvas.DrawNumber(left + 2, top + 2, cell, 1, 0x000000);
    const standin::Point probe = standin::ProbePoint(grid.cellWidth, grid.cellHeight);
    canvas.Set(left + probe.x, top + probe.y,
               standin::CellColorOf(static_cast<uint32_t>(entry.fileIndex), cell));
  }
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// A mix of formats so the kit must tell pictures by content, not by name.
standin::PictureFormat FormatFor(const std::string& name) {
  if (StartsWith(name, "font")) return standin::PictureFormat::kBmp;
  if (StartsWith(name, "ef")) return standin::PictureFormat::kTga;
  return standin::PictureFormat::kPng;
}

void AddSheet(standin::Catalogue& catalogue, const Sheet& sheet) {
  const std::string name = sheet.name;
  const std::string path = "Resource\\" + name + ".dat";
  const standin::Grid grid{sheet.columns, sheet.rows, sheet.cellWidth, sheet.cellHeight};
  // The title and menu backgrounds are plain full-screen pictures.
  if (StartsWith(name, "bgt")) {
    const int number = name.back() - '0';
    catalogue.AddPicture(path, grid, standin::PictureFormat::kJpeg,
                         [number](const standin::Entry&, standin::Canvas& canvas) {
                           standin::PaintBackdrop(canvas, number);
                         });
    return;
  }
  if (name == "fram") {
    catalogue.AddPicture(path, grid, FormatFor(name), PaintHudFrame);
    return;
  }
  if (name == "numt") {
    catalogue.AddPicture(path, grid, FormatFor(name), PaintPlayerCounts);
    return;
  }
  // The title draws the logo at x 136: of the 540 px the loader cuts, only
  // the 504 up to the screen's right edge can show, the rest is keyed out.
  if (name == "logo00") {
    const int shown = kScreenWidth - kTitleLogoX;
    catalogue.AddCellSheet(path, standin::Grid{1, 1, shown, sheet.cellHeight}, FormatFor(name),
                           sheet.cellWidth - shown);
    return;
  }
  // The full-screen pictures a spell declaration adds over the battle.
  if (name == "ef12" || name == "ef18") {
    catalogue.AddLightSheet(path, grid, FormatFor(name));
    return;
  }
  catalogue.AddCellSheet(path, grid, FormatFor(name));
}

}  // namespace

void AddFamily_graphic_sets(standin::Catalogue& catalogue) {
  std::set<std::string> added;
  for (const Sheet& sheet : kMenuSet)
    if (added.insert(sheet.name).second) AddSheet(catalogue, sheet);
  for (const Sheet& sheet : kBattleSet)
    if (added.insert(sheet.name).second) AddSheet(catalogue, sheet);
}
