// Japanese text from the game's own glyph sheets: 24 x 24 glyphs addressed by
// Shift-JIS code.
#pragma once

#include <cstdint>

constexpr int GLYPH_SHEETS = 4;
constexpr int32_t GLYPH_CODE_BASE = 0x8140;
constexpr int32_t GLYPHS_PER_SHEET = 1764;

extern int32_t g_GlyphSheetsA[GLYPH_SHEETS];
extern int32_t g_GlyphSheetsB[GLYPH_SHEETS];

void LoadGlyphSheets(int32_t n);
void FreeGlyphSheets();
void DrawGlyphText(int32_t x, int32_t y, const char* text);
