// The real backend: an SDL2 window, presentation, keyboard, game
// controllers, the audio device and the system clock.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace kit {

// Makes the SDL backend the kit's backend (call before StartKit).
void UseSdlBackend();

// A new SDL backend, not yet started (for tests that drive it directly).
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace kit
