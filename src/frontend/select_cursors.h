// What a slot's input moves on the character select: the character cursor,
// the costume cursor (never on a costume another slot has decided on), the
// handicap panel, and the costume marks of decided slots. `slot` is the slot
// chosen for and `pad` the slot whose input drives it: a decided human
// chooses for the CPU slots.
#pragma once

#include <cstdint>

// Moves g_CharacterCursor[slot] through ids 0, 2, 3 (button 3 held draws one
// at random every frame) and returns it.
int32_t MoveCharacterCursor(int32_t slot, int32_t pad);

// Moves g_CostumeSlot[slot] among the costumes of the slot's character that
// no decided slot holds.
void MoveCostumeCursor(int32_t slot, int32_t pad);

// The highest handicaps the panel offers.
constexpr int32_t MAX_SPELL_STOCK = 2;
constexpr int32_t MAX_POWER = 4;

// Edits the slot's spell-stock and power handicaps; button 1 or 2 closes
// the panel.
void EditHandicapPanel(int32_t slot, int32_t pad);

// Marks (1) or frees (0) the costume of a character on the select screen.
void SetCostumeTaken(int32_t character, int32_t costume, int32_t taken);
