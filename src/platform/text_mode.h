// Text-mode reading as the game's scripts were written for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kit {

// A read-only stream over the text these file bytes hold in text mode: a
// CR LF pair reads as one LF and a byte 0x1A ends the text. The stream keeps
// a copy of its own and can be sought within the text. Null when no stream
// can be made.
FILE* OpenTextModeStream(const uint8_t* bytes, size_t size);

}  // namespace kit
