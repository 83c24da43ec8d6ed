/*
 * Checks the compile-time conversion of text to code page 932 against the system's iconv CP932
 * converter. The converter is checked three ways: every entry of kShiftJisTable, each of the
 * game's texts converted by ToShiftJis as constexpr, and the full-width table for printable ASCII.
 * Utf8Of and CodeBytes turn a table entry's code point and code into the byte strings that the
 * comparison with iconv needs.
 */
#include "core/shift_jis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <string>

namespace {

// The system's code page 932 converter, as the reference.
std::string ToCp932(const std::string& utf8) {
  // iconv_open signals failure by returning (iconv_t)-1.
  iconv_t converter = iconv_open("CP932", "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  // Each UTF-8 character of one to three bytes becomes at most two CP932 bytes, so twice the input
  // length plus a margin is always enough room.
  std::string out(utf8.size() * 2 + 4, '\0');
  // iconv's interface takes a non-const char**, although it only reads through this pointer.
  char* in = const_cast<char*>(utf8.data());
  char* outPointer = out.data();
  size_t inLeft = utf8.size(), outLeft = out.size();
  // iconv moves both pointers on and counts down both lengths; it returns (size_t)-1 when some
  // input cannot be converted.
  const size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  EXPECT_NE(result, static_cast<size_t>(-1)) << utf8;
  // Trims the buffer to the bytes actually written.
  out.resize(out.size() - outLeft);
  return out;
}

// Encodes code points below U+10000 in one, two or three bytes; for example, U+FF01 gives EF BC
// 81.
std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The high byte comes first, the order a two-byte code takes in a byte string.
std::string CodeBytes(uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(ShiftJis, EveryTableEntryIsTheCodePage932Code) {
  char32_t previous = 0;
  for (const ShiftJisPair& pair : kShiftJisTable) {
    // Code points must rise strictly from entry to entry, and zero is the starting point.
    EXPECT_GT(pair.unicode, previous) << "the table must stay sorted";
    previous = pair.unicode;
    EXPECT_EQ(ToCp932(Utf8Of(pair.unicode)), CodeBytes(pair.code))
        << std::hex << static_cast<uint32_t>(pair.unicode);
  }
}

// The game's own texts, converted at compile time, against the system's
// converter.
TEST(ShiftJis, TheGamesTextsConvertAtCompileTime) {
  // constexpr forces each conversion to happen at compile time; c_str() then gives the
  // NUL-terminated bytes.
  constexpr auto kDifficulty = ToShiftJis("難易度");
  constexpr auto kWins = ToShiftJis("勝利数");
  constexpr auto kTime = ToShiftJis("制限時間");
  constexpr auto kEffects = ToShiftJis("演出度合");
  constexpr auto kBrawl = ToShiftJis("混戦度合");
  constexpr auto kRing = ToShiftJis("リング表示");
  constexpr auto kObstacles = ToShiftJis("障害物強度");
  constexpr auto kBgm = ToShiftJis("ＢＧＭ");
  constexpr auto kSe = ToShiftJis("ＳＥ");
  constexpr auto kButtons = ToShiftJis("ボタン設定");
  constexpr auto kBack = ToShiftJis("戻ル");
  constexpr auto kAttackA = ToShiftJis("攻撃甲");
  constexpr auto kAttackB = ToShiftJis("攻撃乙");
  constexpr auto kSpirit = ToShiftJis("　霊威");
  constexpr auto kVesra = ToShiftJis("　Vesra");
  constexpr auto kSpell = ToShiftJis("スペル");
  constexpr auto kValues =
      ToShiftJis("ＥａｓｙＮｏｒｍａｌＨａｒｄＬｕｎａｔｉｃ無限豪華簡易過激穏和有無軟並硬");
  constexpr auto kDigits = ToShiftJis("０１２３４５６７８９１００＞");
  constexpr auto kRowFormat = ToShiftJis("%s　%s");
  constexpr auto kPlayerFormat = ToShiftJis("%sＰ");
  const struct {
    const char* converted;
    const char* utf8;
  } cases[] = {
      {kDifficulty.c_str(), "難易度"},
      {kWins.c_str(), "勝利数"},
      {kTime.c_str(), "制限時間"},
      {kEffects.c_str(), "演出度合"},
      {kBrawl.c_str(), "混戦度合"},
      {kRing.c_str(), "リング表示"},
      {kObstacles.c_str(), "障害物強度"},
      {kBgm.c_str(), "ＢＧＭ"},
      {kSe.c_str(), "ＳＥ"},
      {kButtons.c_str(), "ボタン設定"},
      {kBack.c_str(), "戻ル"},
      {kAttackA.c_str(), "攻撃甲"},
      {kAttackB.c_str(), "攻撃乙"},
      {kSpirit.c_str(), "　霊威"},
      {kVesra.c_str(), "　Vesra"},
      {kSpell.c_str(), "スペル"},
      {kValues.c_str(), "ＥａｓｙＮｏｒｍａｌＨａｒｄＬｕｎａｔｉｃ無限豪華簡易過激穏和有無軟並硬"},
      {kDigits.c_str(), "０１２３４５６７８９１００＞"},
      {kRowFormat.c_str(), "%s　%s"},
      {kPlayerFormat.c_str(), "%sＰ"},
  };
  // Each compile-time result must match iconv's conversion of the same UTF-8 text.
  for (const auto& c : cases) EXPECT_EQ(std::string(c.converted), ToCp932(c.utf8)) << c.utf8;
  // Known codes from the glyph sheets' own examples.
  EXPECT_EQ(std::string(kDifficulty.c_str()), "\x93\xEF\x88\xD5\x93\x78");
  EXPECT_EQ(std::string(kVesra.c_str()), "\x81\x40Vesra");
}

TEST(ShiftJis, FullWidthFormsOfSingleByteCharacters) {
  // The printable ASCII characters 0x21 to 0x7E. The table is indexed from 0x20, so entry 0 is the
  // space.
  for (int c = 0x21; c < 0x7F; ++c) {
    const uint16_t code = kFullWidthOfAscii[c - 0x20];
    EXPECT_GE(code, 0x8140);
    EXPECT_LT(code, 0x8140 + 4 * 1764);
    // Letters and digits are their full-width forms exactly.
    if (std::isalnum(c)) {
      // Full-width letters and digits sit at U+FF01 + (c - 0x21); for example, 'A' (0x41) gives
      // U+FF21.
      EXPECT_EQ(ToCp932(Utf8Of(0xFF01 + c - 0x21)), CodeBytes(code)) << c;
    }
  }
  // The space maps to 0x8140, the same two bytes that kVesra's leading full-width space becomes.
  EXPECT_EQ(kFullWidthOfAscii[0], 0x8140);
}

}  // namespace
