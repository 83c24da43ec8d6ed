// The glyph sheets fnt_a0-3 and fnt_b0-3: 42 x 42 cells of 24 x 24 px, one
// per 16-bit code from 0x8140 on, exactly 1008 x 1008 px. The game reads each
// glyph 2 px right of and below its cell's corner; every glyph window carries
// its cell mark there, and where the code is valid Shift-JIS and the Japanese
// font of Debian's fonts-ipafont-gothic is installed, the real glyph, so the
// menus read as they should.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "catalogue.h"
#include "code_page_932.h"
#include "standin_colors.h"

namespace {

constexpr int kCellsPerSide = 42;
constexpr int kCellSide = 24;
constexpr int kGlyphsPerSheet = kCellsPerSide * kCellsPerSide;
constexpr int kWindowOffset = 2;
constexpr int kGlyphPixels = 20;
constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

bool IsDoubleByteCode(int code) {
  const int lead = code >> 8, trail = code & 0xFF;
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  const bool trailOk = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  return leadOk && trailOk;
}

// Draws a monochrome glyph (no soft edges: the colour key must stay exact)
// centred in the window whose top-left is (left, top).
void DrawGlyph(FT_Face face, char32_t character, int left, int top, uint32_t color,
               standin::Canvas& canvas) {
  if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int advance = static_cast<int>(slot->advance.x >> 6);
  const int originX = left + kWindowOffset + (kGlyphPixels - advance) / 2;
  const int baseline = top + kWindowOffset + kGlyphPixels * 7 / 8;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      if ((bits[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      const int x = originX + slot->bitmap_left + static_cast<int>(col);
      const int y = baseline - slot->bitmap_top + static_cast<int>(row);
      // Keep inside the window, clear of the cell mark.
      if (x < left + kWindowOffset || y < top + kWindowOffset) continue;
      if (x >= left + kCellSide || y >= top + kCellSide) continue;
      canvas.Set(x, y, color);
    }
  }
}

void PaintGlyphSheet(const standin::Entry& entry, standin::Canvas& canvas, int sheet,
                     uint32_t glyphColor) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, kFontPath, 0, &face) == 0)
    FT_Set_Pixel_Sizes(face, 0, kGlyphPixels);
  else
    face = nullptr;

  for (int cell = 0; cell < kGlyphsPerSheet; ++cell) {
    const int left = (cell % kCellsPerSide) * kCellSide + kWindowOffset;
    const int top = (cell / kCellsPerSide) * kCellSide + kWindowOffset;
    canvas.FillRect(left, top, 2, 2,
                    standin::CellColorOf(static_cast<uint32_t>(entry.fileIndex), cell));
    const int code = standin::kFirstCode932 + sheet * kGlyphsPerSheet + cell;
    if (face == nullptr || !IsDoubleByteCode(code)) continue;
    const char32_t character = standin::UnicodeOf932(code);
    if (character != 0) DrawGlyph(face, character, left, top, glyphColor, canvas);
  }

  if (face != nullptr) FT_Done_Face(face);
  if (library != nullptr) FT_Done_FreeType(library);
}

}  // namespace

void AddFamily_glyphs(standin::Catalogue& catalogue) {
  const standin::Grid grid{kCellsPerSide, kCellsPerSide, kCellSide, kCellSide};
  for (const char set : {'a', 'b'}) {
    const uint32_t color = set == 'a' ? standin::kGlyphColorA : standin::kGlyphColorB;
    for (int sheet = 0; sheet < 4; ++sheet) {
      const std::string path =
          std::string("Resource\\Fnt\\fnt_") + set + std::to_string(sheet) + ".dat";
      catalogue.AddPicture(path, grid, standin::PictureFormat::kPng,
                           [sheet, color](const standin::Entry& entry, standin::Canvas& canvas) {
                             PaintGlyphSheet(entry, canvas, sheet, color);
                           });
    }
  }
}
