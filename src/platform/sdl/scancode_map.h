// Keyboard keys as the kit numbers them: SDL scancodes become scan codes of
// set 1, with 0x80 added for the extended keys (arrows 0xC8, 0xCB, 0xCD, 0xD0).
#pragma once

namespace kit {

// The KEY_* code of an SDL scancode, or 0 for a key the kit does not number.
int KitKeyFromScancode(int scancode);

}  // namespace kit
