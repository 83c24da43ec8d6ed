#include "shell/glyph_text.h"

#include <gtest/gtest.h>

#include "shell/shift_jis.h"

namespace {

TEST(GlyphAddressing, TheSheetExamplesAndTheEdges) {
  const struct {
    int32_t code;
    int32_t sheet, x, y;
  } cases[] = {
      {0x8140, 0, 2, 2},                             // the full-width space is glyph 0
      {0x8140 + 42, 0, 2, 26},                       // row 1, column 0
      {0x8140 + 1764, 1, 2, 2},                      // glyph 0 of sheet 1
      {0x8140 + 41, 0, 24 * 41 + 2, 2},              // last column: reads 2 px past the sheet
      {0x8140 + 1763, 0, 24 * 41 + 2, 24 * 41 + 2},  // last row and column
      {0x838B, 0, 24 * 41 + 2, 24 * 13 + 2},         // "ル" of the Back label
      {0x8140 + 4 * 1764 - 1, 3, 24 * 41 + 2, 24 * 41 + 2},
  };
  for (const auto& c : cases) {
    int32_t sheet = -1, x = -1, y = -1;
    ASSERT_TRUE(FindGlyph(c.code, &sheet, &x, &y)) << std::hex << c.code;
    EXPECT_EQ(sheet, c.sheet) << std::hex << c.code;
    EXPECT_EQ(x, c.x) << std::hex << c.code;
    EXPECT_EQ(y, c.y) << std::hex << c.code;
  }
}

TEST(GlyphAddressing, CodesOutsideTheFourSheetsHaveNoGlyph) {
  for (int32_t code : {0, 0x5665, 0x813F, 0x8140 + 4 * 1764, 0x9CD0, 0xE040, 0xFFFF, -1}) {
    int32_t sheet = 0, x = 0, y = 0;
    EXPECT_FALSE(FindGlyph(code, &sheet, &x, &y)) << std::hex << code;
  }
}

TEST(GlyphReading, CharactersAndTheEndOfTheText) {
  const struct {
    const char* text;
    GlyphCharacter expected;
  } cases[] = {
      {"", {0, 0, 0}},
      {"~\x81\x40", {0, 0, 0}},
      {"\x81\x40", {0x8140, 2, 24}},
      {"\x93\xEF", {0x93EF, 2, 24}},
      {"V", {'V', 1, 12}},
      {" ", {' ', 1, 12}},
      // A lead byte whose trail is the terminator ends the text there.
      {"\x82", {0, 0, 0}},
      // A tilde is tested only where a character starts.
      {"\x81\x7E", {0x817E, 2, 24}},
  };
  for (const auto& c : cases) {
    const GlyphCharacter got = ReadGlyphCharacter(c.text);
    EXPECT_EQ(got.code, c.expected.code) << c.text;
    EXPECT_EQ(got.bytes, c.expected.bytes) << c.text;
    EXPECT_EQ(got.advance, c.expected.advance) << c.text;
  }
}

// The button-settings rows mix the single-byte label "　Vesra" into
// full-width text: every character is read, none past the terminator, and
// the widest row fits its 150-px column.
TEST(GlyphReading, TheWidestButtonRowIsReadWholeAndFitsItsColumn) {
  constexpr auto kRow = ToShiftJis("　Vesra　５");
  // Bytes after the terminator that a reader must never reach.
  char buffer[32];
  std::fill(std::begin(buffer), std::end(buffer), '\x82');
  std::copy(std::begin(kRow.bytes), std::end(kRow.bytes), buffer);
  const char* text = buffer;
  int32_t width = 0, characters = 0, lastCode = 0;
  for (GlyphCharacter c = ReadGlyphCharacter(text); c.bytes != 0; c = ReadGlyphCharacter(text)) {
    width += c.advance;
    lastCode = c.code;
    text += c.bytes;
    ++characters;
  }
  EXPECT_EQ(characters, 8);
  EXPECT_EQ(lastCode, 0x8254);  // "５": the button number shows
  EXPECT_EQ(width, 24 + 5 * 12 + 24 + 24);
  EXPECT_LE(width, 150);
}

}  // namespace
