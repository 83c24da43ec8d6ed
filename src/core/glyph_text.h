// Japanese text from the game's own glyph sheets: 24 x 24 glyphs addressed by
// Shift-JIS code.
#pragma once

#include <cstdint>

constexpr int GLYPH_SHEETS = 4;
constexpr int32_t GLYPH_CODE_BASE = 0x8140;
constexpr int32_t GLYPHS_PER_SHEET = 1764;
constexpr int32_t GLYPH_SHEET_COLUMNS = 42;
constexpr int32_t GLYPH_SHEET_ROWS = 42;
constexpr int32_t GLYPH_SIZE = 24;
constexpr int32_t GLYPH_TEXT_MAX_CHARACTERS = 24;
// A single-byte character takes half a glyph's width.
constexpr int32_t GLYPH_NARROW_ADVANCE = 12;

extern int32_t g_GlyphSheetsA[GLYPH_SHEETS];
extern int32_t g_GlyphSheetsB[GLYPH_SHEETS];

// n names the sheets to load: GLYPH_SHEETS_B_ONLY loads the fnt_b sheets
// alone, any other n (a story stage) both sets.
constexpr int32_t GLYPH_SHEETS_B_ONLY = 999;
void LoadGlyphSheets(int32_t n);
void FreeGlyphSheets();
void DrawGlyphText(int32_t x, int32_t y, const char* text);

// One character of a Shift-JIS text: a double-byte code (lead x 256 +
// trail) or a single byte, how many bytes it takes (0 at the end of the
// text) and how far it advances the pen.
struct GlyphCharacter {
  int32_t code;
  int32_t bytes;
  int32_t advance;
};

// Reads the character at text. The text ends at a 0 in either byte of a pair
// or at a '~' where a character starts; nothing past the end is read.
GlyphCharacter ReadGlyphCharacter(const char* text);

// Where a double-byte code's glyph lies: sheet 0-3 and the top-left corner of
// its 24 x 24 source rectangle. False for codes outside the four sheets.
bool FindGlyph(int32_t code, int32_t* sheet, int32_t* sourceX, int32_t* sourceY);

// Draws one character from a set of four sheets with its top-left at x, y.
// Codes outside the sheets draw nothing; a printable single-byte character
// draws its full-width glyph squeezed into 12 px.
void DrawGlyphCharacter(int32_t x, int32_t y, const GlyphCharacter& character,
                        const int32_t* sheets);
