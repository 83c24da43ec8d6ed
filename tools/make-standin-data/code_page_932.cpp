/*
 * Builds, once, a table of the Unicode character of each double-byte code from kFirstCode932 up to
 * kEndCode932, and a reverse map from character to code, by asking iconv about every code. Both
 * directions are then answered from these tables. The tables live in a function-local static, so
 * the first caller (or PrepareCodePage932) pays for the conversions and later callers only read.
 */
#include "code_page_932.h"

#include <iconv.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace standin {
namespace {

struct Tables {
  std::vector<char32_t> unicode;  // by code - kFirstCode932
  std::unordered_map<char32_t, int> code;
};

// Feeds the code as its lead byte then its trail byte, and accepts the answer only when exactly
// one 4-byte character came out. The reset call first clears any shift state left over from the
// previous code.
char32_t Convert(iconv_t converter, int code) {
  char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  char32_t out = 0;
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(&out);
  size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1))
    return 0;
  return outLeft == 0 ? out : 0;
}

Tables Build() {
  Tables tables;
  // One slot per code, 4 * 1764 = 7056 in all, each 0 until filled. When the converter cannot be
  // opened, every slot stays 0 and the map stays empty, so every non-ASCII character then fails to
  // convert.
  tables.unicode.assign(kEndCode932 - kFirstCode932, 0);
  iconv_t converter = iconv_open("UTF-32LE", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return tables;
  for (int code = kFirstCode932; code < kEndCode932; ++code) {
    const char32_t character = Convert(converter, code);
    tables.unicode[code - kFirstCode932] = character;
    // A character with two codes (the NEC row repeats some symbols) takes
    // the lower one, as the converter's own encoding does.
    if (character != 0) tables.code.emplace(character, code);
  }
  iconv_close(converter);
  return tables;
}

const Tables& TheTables() {
  static const Tables tables = Build();
  return tables;
}

// The next character of UTF-8 text, or 0xFFFFFFFF when it is malformed.
char32_t NextCharacter(const std::string& text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > text.size()) return 0xFFFFFFFF;
  // The lead byte keeps only its payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or
  // three continuation bytes. For example, 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t character = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) character = (character << 6) | (text[i++] & 0x3F);
  return character;
}

}  // namespace

void PrepareCodePage932() {
  TheTables();
}

char32_t UnicodeOf932(int code) {
  if (code < kFirstCode932 || code >= kEndCode932) return 0;
  return TheTables().unicode[code - kFirstCode932];
}

bool ToCodePage932(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const char32_t character = NextCharacter(utf8, i);
    if (character < 0x80) {
      out.push_back(static_cast<char>(character));
      continue;
    }
    const auto found = TheTables().code.find(character);
    // A malformed sequence comes back as 0xFFFFFFFF, which is never in the map, so it fails here
    // too.
    if (found == TheTables().code.end()) return false;
    out.push_back(static_cast<char>(found->second >> 8));
    out.push_back(static_cast<char>(found->second & 0xFF));
  }
  return true;
}

}  // namespace standin
