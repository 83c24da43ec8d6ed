// Start, shutdown, the window settings and the per-frame window work.
#include <string>

#include "platform/audio/sound.h"
#include "platform/backend.h"
#include "platform/folder_listings.h"
#include "platform/frame_timings.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/log.h"
#include "platform/render/image.h"
#include "platform/render/picture_memory.h"
#include "platform/render/render_state.h"

namespace {

// What a four-player battle set, its first scaled draws and its load's
// decoding on several threads take beyond the menu set.
constexpr size_t kBattleSetMemory = size_t{96} << 20;

struct WindowState {
  kit::WindowSettings settings;
  bool running = false;
  bool closed = false;
};

WindowState& State() {
  static WindowState state;
  return state;
}

}  // namespace

bool kit::KitRunning() {
  return State().running;
}

int SetImagesInVideoMemory(int) {
  return 0;
}

int SetWindowIconResource(int) {
  return 0;
}

int SetScreenMode(int width, int height, int bits, int) {
  if (width != KIT_SCREEN_WIDTH || height != KIT_SCREEN_HEIGHT) return -1;
  return bits == 16 || bits == 32 ? 0 : -1;
}

int ChangeWindowMode(int windowed) {
  State().settings.windowed = windowed != 0;
  return 0;
}

int SetWindowTitle(const char* title) {
  if (title == nullptr) return -1;
  State().settings.title = title;
  if (State().running) kit::ActiveBackend()->SetTitle(State().settings.title);
  return 0;
}

int SetCursorVisible(int visible) {
  State().settings.cursorVisible = visible != 0;
  if (State().running) kit::ActiveBackend()->SetCursorVisible(visible != 0);
  return 0;
}

int StartKit() {
  auto& state = State();
  if (state.running) return 0;
  kit::Backend* backend = kit::ActiveBackend();
  if (backend == nullptr) {
    kit::LogLine("StartKit: no backend chosen");
    return -1;
  }
  // The backend names the cause itself, in one line a player can act on.
  if (!backend->Start(state.settings)) return -1;
  state.running = true;
  state.closed = false;
  kit::ResetRenderState();
  // Faulted in now rather than by the first frame's draws.
  kit::BackBufferToDraw();
  // The first battle set then finds its memory ready, faulted in while the
  // logo and the menus show.
  kit::WarmPictureMemoryAhead(kBattleSetMemory);
  kit::StartSound();
  // A key held while the program starts must already read as held.
  PumpWindowMessages();
  kit::KitStarted();
  return 0;
}

int ShutdownKit() {
  auto& state = State();
  if (!state.running) return 0;
  kit::StopSound();
  kit::StopPictureMemoryWarmup();
  DropPicturesDecodedAhead();
  kit::ForgetFolderListings();
  kit::ActiveBackend()->Shutdown();
  kit::CloseFrameTimings();
  state.running = false;
  state.closed = true;
  return 0;
}

int ReleaseAllMaskData() {
  return 0;
}

int SetVsyncWait(int wait) {
  State().settings.vsync = wait != 0;
  if (State().running) kit::ActiveBackend()->SetVsync(wait != 0);
  return 0;
}

int SetAcceleratedPrimitives(int) {
  return 0;
}

int SetDefaultFontSize(int) {
  return 0;
}

int SetDefaultFontThickness(int) {
  return 0;
}

int SetPixelConversionFlag(int) {
  return 0;
}

int PresentFrame() {
  if (!State().running) return -1;
  kit::ActiveBackend()->Present(kit::BackBuffer().pixels.data());
  return 0;
}

int PumpWindowMessages() {
  auto& state = State();
  if (state.closed) return -1;
  if (!state.running) return 0;
  if (!kit::ActiveBackend()->PumpEvents()) state.closed = true;
  return state.closed ? -1 : 0;
}
