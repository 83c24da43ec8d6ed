// The game executable: the kit on its SDL backend, then the game.
#include "platform/kit.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr double kFramePeriodUs = 16666.666666666668;

}  // namespace

int main() {
  kit::UseSdlBackend();
  ChangeWindowMode(1);
  SetWindowTitle("Korvanth");
  SetCursorVisible(0);
  if (StartKit() == -1) return -1;
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  while (!IsKeyDown(KEY_ESCAPE)) {
    const int64_t start = GetMicrosecondCount(0);
    ClearDrawTarget();
    PresentFrame();
    WaitForFrameDeadline(start, kFramePeriodUs);
    if (PumpWindowMessages() == -1) break;
  }
  ShutdownKit();
  return 0;
}
