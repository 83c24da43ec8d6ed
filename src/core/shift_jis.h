// The game's Japanese texts stay readable UTF-8 in the source; the glyph
// sheets are addressed by Shift-JIS code. ToShiftJis converts a text literal
// at compile time where the result is a constant:
//
//   constexpr auto kDifficulty = ToShiftJis("難易度");
//   DrawGlyphText(x, y, kDifficulty.c_str());
//
// Single-byte characters pass through unchanged; a character outside
// kShiftJisTable is a compile error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/shift_jis_table.h"

// Zero-terminated Shift-JIS bytes, never longer than the UTF-8 they came from.
template <size_t N>
struct ShiftJisText {
  char bytes[N] = {};
  constexpr const char* c_str() const { return bytes; }
};

namespace shift_jis_detail {

constexpr uint16_t CodeOf(char32_t unicode) {
  size_t low = 0, high = sizeof kShiftJisTable / sizeof kShiftJisTable[0];
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (kShiftJisTable[middle].unicode < unicode)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == sizeof kShiftJisTable / sizeof kShiftJisTable[0] ||
      kShiftJisTable[low].unicode != unicode)
    throw "character missing from kShiftJisTable";
  return kShiftJisTable[low].code;
}

}  // namespace shift_jis_detail

template <size_t N>
constexpr ShiftJisText<N> ToShiftJis(const char (&utf8)[N]) {
  ShiftJisText<N> out{};
  size_t written = 0;
  for (size_t i = 0; i + 1 < N && utf8[i] != 0;) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t unicode = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
      unicode = (unicode << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (unicode < 0x80) {
      out.bytes[written++] = static_cast<char>(unicode);
      continue;
    }
    const uint16_t code = shift_jis_detail::CodeOf(unicode);
    out.bytes[written++] = static_cast<char>(code >> 8);
    out.bytes[written++] = static_cast<char>(code & 0xFF);
  }
  return out;
}
