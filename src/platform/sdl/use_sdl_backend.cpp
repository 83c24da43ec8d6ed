/*
 * Makes the SDL backend the one the platform layer uses, through UseBackend.
 */
#include "platform/sdl/sdl_backend.h"

namespace kit {

void UseSdlBackend() {
  UseBackend(MakeSdlBackend());
}

}  // namespace kit
