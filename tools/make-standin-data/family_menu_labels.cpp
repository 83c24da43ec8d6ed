// Labels on the cells the game shows as words, so the stand-in screens can
// be read and played through: item names, screen titles, slot plates,
// counts, character and arena names, the statistics page's rows and the
// battle's round titles. A label keeps clear of the cell's border, of its
// number and of the probe point, so the cells stay as recognisable as
// before.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "canvas.h"
#include "catalogue.h"
#include "standin_colors.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kLargestText = 40;
constexpr int kSmallestText = 7;

struct CellLabel {
  const char* sheet;
  int cell;
  const char* text;
};

constexpr CellLabel kLabels[] = {
    {"push", 0, "PRESS Z"},
    {"c_logo", 0, "KORVANTH"},
    {"c_logo2", 0, "STAND-IN DATA"},
    {"logo00", 0, "KORVANTH"},
    {"mapt", 0, "ARENA 0"},
    {"mapt", 1, "ARENA 1"},
    {"mapt", 2, "ARENA 2"},
    {"mapt", 3, "ARENA 3"},
    {"mapt", 4, "ARENA 4"},
    {"name", 0, "KA"},
    {"name", 1, "TE"},
    {"name", 2, "WO"},
    {"name", 3, "NI"},
    {"bst", 0, "KA"},
    {"bst", 1, "TE"},
    {"bst", 2, "WO"},
    {"bst", 3, "NI"},
    {"font06", 0, "KA"},
    {"font06", 2, "WO"},
    {"font06", 3, "NI"},
    {"font01", 0, "PLAY MODE"},
    {"font01", 1, "SELECT"},
    {"font01", 2, "TEAMS"},
    {"font01", 3, "ARENA"},
    {"font01", 4, "STORY"},
    {"font01", 5, "FREE FOR ALL"},
    {"font01", 6, "TEAM BATTLE"},
    {"font01", 8, "BACK"},
    {"font01", 10, "PLAY"},
    {"font01", 11, "(NONE)"},
    {"font01", 12, "OPTIONS"},
    {"font01", 13, "EXIT"},
    {"font02", 0, "SCORE"},
    {"font02", 1, "WINS"},
    {"font02", 2, "HIT %"},
    {"font02", 3, "KOs"},
    {"font02", 4, "BLOCK %"},
    {"font02", 5, "DAMAGE"},
    {"font03", 0, "start a battle"},
    {"font03", 1, "not offered"},
    {"font03", 2, "change the options"},
    {"font03", 3, "leave the game"},
    {"font03", 4, "not offered"},
    {"font03", 5, "everyone for themselves"},
    {"font03", 6, "two teams"},
    {"font03", 8, "back to the title"},
    {"font04", 0, "STORY"},
    {"font04", 1, "FREE FOR ALL"},
    {"font04", 2, "TEAM BATTLE"},
    {"font04", 4, "BACK"},
    {"font04", 5, "RESULTS"},
    {"font04", 6, "PLAY"},
    {"font04", 7, "-"},
    {"font04", 8, "OPTIONS"},
    {"font04", 9, "EXIT"},
    {"font05", 0,
     "LEFT RIGHT: FIGHTER    UP DOWN: COSTUME    Z: JOIN, DECIDE    X: CANCEL    "
     "C HELD: RANDOM    A: HANDICAP"},
    {"p_num", 0, "1P"},
    {"p_num", 1, "2P"},
    {"p_num", 2, "3P"},
    {"p_num", 3, "4P"},
    {"p_num", 4, "CPU"},
    {"numt", 0, "2"},
    {"numt", 1, "3"},
    {"numt", 2, "4"},
    {"wait", 0, "PRESS Z"},
    {"font07", 0, "PLAYERS"},
    {"font08", 0, "A"},
    {"font08", 1, "B"},
    {"font11", 0, "SPELL STOCK"},
    {"font11", 1, "POWER"},
    {"font12", 0, "HANDICAP"},
    {"ready02", 0, "ROUND"},
    {"ready02", 1, "1"},
    {"ready02", 2, "2"},
    {"ready02", 3, "3"},
    {"ready02", 4, "4"},
    {"ready02", 5, "5"},
    {"ready02", 6, "6"},
    {"ready02", 7, "7"},
    {"ready02", 8, "8"},
    {"ready02", 9, "9"},
    {"ready02", 10, "ROUND"},
    {"ready02", 11, "10+"},
    {"ready02", 12, "GET"},
    {"ready02", 13, "SET"},
    {"ready02", 14, "RE"},
    {"ready02", 15, "A"},
    {"ready02", 16, "D"},
    {"ready02", 17, "Y"},
    {"ready03", 0, "ROUND OVER"},
};

// The round titles, across whose middle the game draws a bar: their labels
// keep to the top third of the cell, where they stay readable.
constexpr const char* kBarredSheets[] = {"ready02", "ready03"};

bool IsBarred(const char* sheet) {
  for (const char* barred : kBarredSheets)
    if (std::string(barred) == sheet) return true;
  return false;
}

struct Box {
  int left, top, right, bottom;  // right and bottom excluded
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

uint32_t TextColorOn(uint32_t fill) {
  const uint32_t luma = ((fill >> 16) & 0xFF) * 3 + ((fill >> 8) & 0xFF) * 6 + (fill & 0xFF);
  return luma >= 128 * 10 ? 0x000000 : 0xFFFFFF;
}

int TextWidth(FT_Face face, const std::string& text) {
  int width = 0;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x >> 6;
  }
  return width;
}

// The largest size up to the cell's height at which the text fits its width.
int FitTextSize(FT_Face face, const std::string& text, int width, int height) {
  for (int size = std::min(kLargestText, height - 4); size >= kSmallestText; --size) {
    FT_Set_Pixel_Sizes(face, 0, size);
    if (TextWidth(face, text) <= width) return size;
  }
  return 0;
}

// Monochrome glyphs only: the pictures' colour key must stay exact.
void DrawText(FT_Face face, const std::string& text, int x, int baseline, uint32_t color,
              const Box& inside, const Box& keepClear, standin::Canvas& canvas) {
  for (unsigned char c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        if ((bits[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
        const int px = x + slot->bitmap_left + static_cast<int>(col);
        const int py = baseline - slot->bitmap_top + static_cast<int>(row);
        if (inside.Contains(px, py) && !keepClear.Contains(px, py)) canvas.Set(px, py, color);
      }
    }
    x += slot->advance.x >> 6;
  }
}

void PaintLabel(FT_Face face, const standin::Entry& entry, const CellLabel& label,
                standin::Canvas& canvas) {
  const standin::Grid& grid = entry.grid;
  const int left = (label.cell % grid.columns) * grid.cellWidth;
  const int top = (label.cell / grid.columns) * grid.cellHeight;
  // Inside the border, short of the probe point's row and column.
  const Box inside{left + 1, top + 1, left + grid.cellWidth - 2, top + grid.cellHeight - 2};
  const Box number{left + 1, top + 1, left + 4 + standin::Canvas::NumberWidth(label.cell, 1),
                   top + 8};
  const int bandHeight = IsBarred(label.sheet) ? grid.cellHeight / 3 : grid.cellHeight;
  const int size = FitTextSize(face, label.text, inside.right - number.right, bandHeight);
  if (size == 0) return;
  FT_Set_Pixel_Sizes(face, 0, size);
  const int width = TextWidth(face, label.text);
  const int x = std::max(number.right, left + (grid.cellWidth - width) / 2);
  const int baseline = top + (bandHeight + size * 3 / 4) / 2;
  // The cell's own fill, which is not always its cell colour.
  const uint32_t fill = canvas.Get(left + grid.cellWidth / 2, top + grid.cellHeight / 2);
  DrawText(face, label.text, x, baseline, TextColorOn(fill), inside, number, canvas);
}

void PaintLabels(const standin::Entry& entry, const std::string& sheet, standin::Canvas& canvas) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  if (FT_New_Face(library, kFontPath, 0, &face) == 0) {
    for (const CellLabel& label : kLabels) {
      if (sheet == label.sheet) PaintLabel(face, entry, label, canvas);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace

void AddFamily_menu_labels(standin::Catalogue& catalogue) {
  std::string previous;
  for (const CellLabel& label : kLabels) {
    if (previous == label.sheet) continue;
    previous = label.sheet;
    const std::string sheet = label.sheet;
    catalogue.AddOverlay("Resource\\" + sheet + ".dat",
                         [sheet](const standin::Entry& entry, standin::Canvas& canvas) {
                           PaintLabels(entry, sheet, canvas);
                         });
  }
}
