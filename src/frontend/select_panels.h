// The character select's picture: the header, one panel per slot in play
// (big picture, costume numbers, slot plate, name, profile, handicap panel,
// or the prompt of an absent slot), and the band with its scrolling ticker.
#pragma once

#include <cstdint>

void DrawCharacterSelect(int32_t type);
