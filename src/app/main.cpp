// The game executable: the kit on its SDL backend, then the game.
#include <cstdlib>

#include "platform/frame_timings.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/uncaught.h"
#include "shell/main_loop.h"

int main() {
  kit::EndWithALineOnUncaughtExceptions();
  kit::UseSdlBackend();
  kit::WriteFrameTimingsTo(std::getenv("KORVANTH_TIMINGS"));
  return WinMain();
}
