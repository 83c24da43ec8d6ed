// Kit-internal access to the generator behind SeedRandom and RandomInt.
#pragma once

#include <cstdint>

namespace kit {

// The next raw 32-bit output of the generator.
uint32_t NextRandomWord();

}  // namespace kit
