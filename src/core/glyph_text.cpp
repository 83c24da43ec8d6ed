#include "core/glyph_text.h"

#include <cstdio>
#include <vector>

#include "core/shift_jis_table.h"
#include "platform/kit.h"

int32_t g_GlyphSheetsA[GLYPH_SHEETS];
int32_t g_GlyphSheetsB[GLYPH_SHEETS];

namespace {

bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0;
}

struct SheetPath {
  char text[64];
};

SheetPath PathOf(const char* format, int32_t index) {
  SheetPath path;
  std::snprintf(path.text, sizeof path.text, format, index);
  return path;
}

// Loading over a sheet that is still held must not leak it. The sheet is
// drawn from whole; a sheet smaller than its cells loses the glyphs outside
// it, and the kit says so.
void ReloadSheet(int32_t* handle, const SheetPath& path) {
  DeleteImage(*handle, 0);
  *handle = LoadImageGrid(path.text, GLYPH_SHEET_COLUMNS, GLYPH_SHEET_ROWS, GLYPH_SIZE, GLYPH_SIZE);
}

}  // namespace

// The sheets are decoded side by side first: the end of a match loads them
// with the menu set in one frame.
void LoadGlyphSheets(int32_t n) {
  const bool withA = n != GLYPH_SHEETS_B_ONLY;
  SheetPath pathsA[GLYPH_SHEETS], pathsB[GLYPH_SHEETS];
  std::vector<const char*> paths;
  for (int32_t i = 0; i < GLYPH_SHEETS; ++i) {
    pathsB[i] = PathOf("Resource\\Fnt\\fnt_b%d.dat", i);
    pathsA[i] = PathOf("Resource\\Fnt\\fnt_a%d.dat", i);
    paths.push_back(pathsB[i].text);
    if (withA) paths.push_back(pathsA[i].text);
  }
  DecodePicturesAhead(paths.data(), static_cast<int>(paths.size()));
  for (int32_t i = 0; i < GLYPH_SHEETS; ++i) {
    ReloadSheet(&g_GlyphSheetsB[i], pathsB[i]);
    if (withA) ReloadSheet(&g_GlyphSheetsA[i], pathsA[i]);
  }
  DropPicturesDecodedAhead();
}

void FreeGlyphSheets() {
  for (int32_t i = 0; i < GLYPH_SHEETS; ++i) {
    DeleteImage(g_GlyphSheetsA[i], 0);
    DeleteImage(g_GlyphSheetsB[i], 0);
    // A freed sheet's handle must never name a later picture.
    g_GlyphSheetsA[i] = -1;
    g_GlyphSheetsB[i] = -1;
  }
}

GlyphCharacter ReadGlyphCharacter(const char* text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead == 0 || lead == '~') return {0, 0, 0};
  if (!IsLeadByte(lead)) return {lead, 1, GLYPH_NARROW_ADVANCE};
  // A text that ends inside a pair ends there: the byte after the 0 is not
  // the text's.
  const auto trail = static_cast<uint8_t>(text[1]);
  if (trail == 0) return {0, 0, 0};
  return {lead * 256 + trail, 2, GLYPH_SIZE};
}

bool FindGlyph(int32_t code, int32_t* sheet, int32_t* sourceX, int32_t* sourceY) {
  const int32_t index = code - GLYPH_CODE_BASE;
  // Codes below the first glyph or past the last sheet have no glyph.
  if (index < 0 || index >= GLYPH_SHEETS * GLYPHS_PER_SHEET) return false;
  const int32_t cell = index % GLYPHS_PER_SHEET;
  *sheet = index / GLYPHS_PER_SHEET;
  *sourceX = GLYPH_SIZE * (cell % GLYPH_SHEET_COLUMNS) + 2;
  *sourceY = GLYPH_SIZE * (cell / GLYPH_SHEET_COLUMNS) + 2;
  return true;
}

void DrawGlyphCharacter(int32_t x, int32_t y, const GlyphCharacter& character,
                        const int32_t* sheets) {
  int32_t sheet = 0, sourceX = 0, sourceY = 0;
  if (character.bytes == 2) {
    if (FindGlyph(character.code, &sheet, &sourceX, &sourceY))
      DrawImagePart(x, y, sourceX, sourceY, GLYPH_SIZE, GLYPH_SIZE, sheets[sheet], 1, 0);
    return;
  }
  if (character.code <= 0x20 || character.code >= 0x7F) return;
  if (!FindGlyph(kFullWidthOfAscii[character.code - 0x20], &sheet, &sourceX, &sourceY)) return;
  // Each pair of source columns lands on one column, the second over the
  // first: with the colour key no stroke of the wide glyph is lost.
  for (int32_t column = 0; column < GLYPH_SIZE; ++column)
    DrawImagePart(x + column / 2, y, sourceX + column, sourceY, 1, GLYPH_SIZE, sheets[sheet], 1, 0);
}

void DrawGlyphText(int32_t x, int32_t y, const char* text) {
  int32_t penX = x;
  for (int32_t i = 0; i < GLYPH_TEXT_MAX_CHARACTERS; ++i) {
    const GlyphCharacter character = ReadGlyphCharacter(text);
    if (character.bytes == 0) break;
    DrawGlyphCharacter(penX, y, character, g_GlyphSheetsB);
    SetSmoothScaling(1);
    penX += character.advance;
    text += character.bytes;
  }
}
