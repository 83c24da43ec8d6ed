// Shift-JIS (code page 932) for the double-byte codes the glyph sheets hold,
// both ways. The system's converter is asked once, on the first call, and
// its answers are kept: the generator's writers run on several threads, and
// opening and closing converters on many threads at once races inside the C
// library's loading of its conversion modules.
#pragma once

#include <string>

namespace standin {

// The glyph sheets hold the codes from 0x8140 up to, not including, this.
constexpr int kFirstCode932 = 0x8140;
constexpr int kEndCode932 = kFirstCode932 + 4 * 1764;

// Builds the tables now; call before starting threads that use them.
void PrepareCodePage932();

// The Unicode character of a double-byte code of the sheets, or 0.
char32_t UnicodeOf932(int code);

// UTF-8 text as code page 932: ASCII as it is, every other character as
// its double-byte code from the sheets. False when a character has none.
bool ToCodePage932(const std::string& utf8, std::string& out);

}  // namespace standin
