// The real backend: an SDL2 window, presentation, keyboard, game
// controllers, the audio device and the system clock.
#pragma once

namespace kit {

// Makes the SDL backend the kit's backend (call before StartKit).
void UseSdlBackend();

}  // namespace kit
