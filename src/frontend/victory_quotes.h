// The victory quotes of the versus result screen and the portrait cell shown
// with each, by character id and quote number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shift_jis.h"

constexpr int32_t QUOTE_CHARACTERS = 12;
constexpr int32_t QUOTES_PER_CHARACTER = 6;
constexpr int32_t QUOTE_LINES = 3;
constexpr size_t QUOTE_LINE_BYTES = 64;
// A line holds at most 24 double-byte characters: one row of glyph text.
constexpr size_t QUOTE_LINE_MAX_TEXT_BYTES = 48;

// One line of a quote: zero-terminated Shift-JIS, all zero when empty.
struct QuoteLine {
  char text[QUOTE_LINE_BYTES];
};

// A quote line from UTF-8 text; a line too long for a row of glyphs or with
// a single-byte character does not compile.
template <size_t N>
consteval QuoteLine Quote(const char (&utf8)[N]) {
  const auto sjis = ToShiftJis(utf8);
  QuoteLine line{};
  size_t n = 0;
  while (sjis.bytes[n] != 0) {
    if (static_cast<unsigned char>(sjis.bytes[n]) < 0x80) throw "single-byte character in a quote";
    if (n + 2 > QUOTE_LINE_MAX_TEXT_BYTES) throw "quote line longer than 24 characters";
    line.text[n] = sjis.bytes[n];
    line.text[n + 1] = sjis.bytes[n + 1];
    n += 2;
  }
  return line;
}

// [character id][quote][line]; characters 6-11 have no quotes.
extern const QuoteLine VictoryQuoteTable[QUOTE_CHARACTERS][QUOTES_PER_CHARACTER][QUOTE_LINES];
// The cell (0-9) of the winner's portrait sheet shown with each quote.
extern const int32_t QuotePortraitTable[QUOTE_CHARACTERS][QUOTES_PER_CHARACTER];
