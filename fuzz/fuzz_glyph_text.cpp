// Glyph text over any bytes, as a dialogue script may bring them: the reader
// stays inside the zero-terminated text and every code it yields is either
// on a sheet or drawn as nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/glyph_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < GLYPH_TEXT_MAX_CHARACTERS; ++i) {
    const GlyphCharacter c = ReadGlyphCharacter(at);
    if (c.bytes == 0) break;
    at += c.bytes;
    if (at >= end) std::abort();
    int32_t sheet = 0, x = 0, y = 0;
    if (c.bytes == 2 && FindGlyph(c.code, &sheet, &x, &y) &&
        (sheet < 0 || sheet >= GLYPH_SHEETS || x < 0 || y < 0 || x > 1008 || y > 1008))
      std::abort();
  }
  DrawGlyphText(0, 0, text.data());
  return 0;
}
