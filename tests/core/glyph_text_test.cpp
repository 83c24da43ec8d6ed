#include "core/glyph_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/shift_jis.h"
#include "standin_colors.h"
#include "support/picture_files.h"
#include "support/standin_kit.h"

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

// The mark colour of a double-byte code's glyph in the loaded b set: the
// pixel a drawing of it shows at its top-left corner.
uint32_t MarkOf(int32_t code) {
  int32_t sheet = 0, x = 0, y = 0;
  if (!FindGlyph(code, &sheet, &x, &y)) return 0;
  const int cell = (y - 2) / 24 * 42 + (x - 2) / 24;
  return standin::CellColor("Resource\\Fnt\\fnt_b" + std::to_string(sheet) + ".dat", cell);
}

class GlyphDrawing : public StandinKit {
 protected:
  void SetUp() override {
    StandinKit::SetUp();
    LoadGlyphSheets(999);
    SetBlendMode(BLEND_NONE, 255);
    SetDrawTint(255, 255, 255);
    ClearDrawTarget();
  }
  void TearDown() override {
    FreeGlyphSheets();
    StandinKit::TearDown();
  }
};

TEST_F(GlyphDrawing, LoadingTwiceFreesTheFirstSheetsAndFreeingResetsThem) {
  const int32_t first = g_GlyphSheetsB[0];
  ASSERT_TRUE(IsLoaded(first));
  EXPECT_FALSE(IsLoaded(g_GlyphSheetsA[0]));
  LoadGlyphSheets(3);
  EXPECT_FALSE(IsLoaded(first));
  for (int i = 0; i < GLYPH_SHEETS; ++i) {
    EXPECT_TRUE(IsLoaded(g_GlyphSheetsA[i]));
    EXPECT_TRUE(IsLoaded(g_GlyphSheetsB[i]));
  }
  const kit::Image* sheet = kit::FindImage(g_GlyphSheetsB[3]);
  EXPECT_EQ(sheet->width, 1008);
  EXPECT_EQ(sheet->height, 1008);
  const int32_t a0 = g_GlyphSheetsA[0];
  FreeGlyphSheets();
  EXPECT_FALSE(IsLoaded(a0));
  for (int i = 0; i < GLYPH_SHEETS; ++i) {
    EXPECT_EQ(g_GlyphSheetsA[i], -1);
    EXPECT_EQ(g_GlyphSheetsB[i], -1);
  }
}

// A sheet cut short keeps what it has, and the glyphs outside it draw
// nothing; one line per run names it, though every screen that shows text
// loads the sheets again.
TEST_F(GlyphDrawing, ASheetSmallerThanItsCellsIsSaidOnce) {
  FreeGlyphSheets();
  std::filesystem::remove(Dir() + "/Resource/Fnt/fnt_b0.dat");
  const testsupport::Pixels pixels(24 * 24, 0xFFFFFFFFu);
  const testsupport::Bytes sheet = testsupport::WriteBmp(24, 24, 24, pixels, false);
  WriteFile("Resource/Fnt/fnt_b0.dat", std::string(sheet.begin(), sheet.end()));
  LoadGlyphSheets(999);
  LoadGlyphSheets(3);
  const kit::Image* loaded = kit::FindImage(g_GlyphSheetsB[0]);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width, 24);
  const std::string log = ReadLog();
  EXPECT_EQ(log,
            "picture \"Resource\\Fnt\\fnt_b0.dat\" is 24 x 24, smaller than its 42 x 42 cells "
            "of 24 x 24; the cells show nothing outside it\n");

  constexpr auto kSpace = ToShiftJis("　");
  DrawGlyphText(0, 0, kSpace.c_str());
  EXPECT_EQ(ScreenPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(ScreenPixel(22, 22), 0u);
}

TEST_F(GlyphDrawing, GlyphsLandTwentyFourPixelsApart) {
  constexpr auto kDifficulty = ToShiftJis("難易度");
  DrawGlyphText(100, 200, kDifficulty.c_str());
  EXPECT_EQ(ScreenPixel(100, 200), MarkOf(0x93EF));
  EXPECT_EQ(ScreenPixel(124, 200), MarkOf(0x88D5));
  EXPECT_EQ(ScreenPixel(148, 200), MarkOf(0x9378));
  EXPECT_EQ(ScreenPixel(172, 200), 0u);
  // The colour key leaves the screen black around the strokes.
  EXPECT_EQ(ScreenPixel(100, 223), 0u);
}

// "ル" lies in the sheet's last column: its source runs 2 px past the sheet,
// and that strip draws nothing.
TEST_F(GlyphDrawing, AGlyphInTheLastColumnIsClippedToTheSheet) {
  constexpr auto kBack = ToShiftJis("戻ル");
  DrawGlyphText(54, 424, kBack.c_str());
  EXPECT_EQ(ScreenPixel(54, 424), MarkOf(0x96DF));
  EXPECT_EQ(ScreenPixel(78, 424), MarkOf(0x838B));
  for (int y = 424; y < 448; ++y) {
    EXPECT_EQ(ScreenPixel(78 + 22, y), 0u) << y;
    EXPECT_EQ(ScreenPixel(78 + 23, y), 0u) << y;
  }
}

TEST_F(GlyphDrawing, TheTextEndsAtATildeAtAZeroInEitherByteAndAfter24Characters) {
  DrawGlyphText(0, 0, ToShiftJis("難~易").c_str());
  EXPECT_EQ(ScreenPixel(0, 0), MarkOf(0x93EF));
  EXPECT_EQ(ScreenPixel(24, 0), 0u);

  // A lead byte whose pair is cut by the terminator: nothing past it is read.
  const char cut[] = "\x93\xEF\x82\0\x93\xEF";
  DrawGlyphText(0, 40, cut);
  EXPECT_EQ(ScreenPixel(0, 40), MarkOf(0x93EF));
  EXPECT_EQ(ScreenPixel(24, 40), 0u);
  EXPECT_EQ(ScreenPixel(48, 40), 0u);

  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "\x93\xEF";
  DrawGlyphText(0, 80, longText.c_str());
  EXPECT_EQ(ScreenPixel(24 * 23, 80), MarkOf(0x93EF));
  EXPECT_EQ(ScreenPixel(24 * 24, 80), 0u);
}

TEST_F(GlyphDrawing, CodesOutsideTheSheetsDrawNothingButKeepTheirPlace) {
  DrawGlyphText(10, 10, "\xE0\x40\x93\xEF");
  for (int x = 10; x < 34; ++x)
    for (int y = 10; y < 34; ++y) ASSERT_EQ(ScreenPixel(x, y), 0u) << x << "," << y;
  EXPECT_EQ(ScreenPixel(34, 10), MarkOf(0x93EF));
}

// Single-byte letters are their full-width glyphs squeezed into 12 px, so
// the button label "　Vesra" reads and its row fits the column.
TEST_F(GlyphDrawing, SingleByteLettersTakeHalfAGlyph) {
  constexpr auto kRow = ToShiftJis("　Vesra　５");
  DrawGlyphText(54, 304, kRow.c_str());
  EXPECT_EQ(ScreenPixel(54, 304), MarkOf(0x8140));
  const char letters[] = "Vesra";
  for (int i = 0; i < 5; ++i) {
    const int32_t fullWidth = letters[i] == 'V' ? 0x8275 : 0x8281 + (letters[i] - 'a');
    EXPECT_EQ(ScreenPixel(54 + 24 + 12 * i, 304), MarkOf(fullWidth)) << letters[i];
  }
  EXPECT_EQ(ScreenPixel(54 + 84, 304), MarkOf(0x8140));
  EXPECT_EQ(ScreenPixel(54 + 108, 304), MarkOf(0x8254));
  // Nothing reaches the next column, 150 px on.
  for (int y = 304; y < 328; ++y) EXPECT_EQ(ScreenPixel(54 + 132, y), 0u);
}

}  // namespace
