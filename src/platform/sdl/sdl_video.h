// The window, its renderer and the streaming texture the back buffer goes
// through on its way to the screen.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"

namespace kit {

class SdlVideo {
 public:
  // Opens the window: resizable 640 x 480 when windowed, else desktop full
  // screen. False (logged) when no window or renderer can be made.
  bool Open(const WindowSettings& settings);
  void Close();

  void SetTitle(const char* title);
  void SetCursorVisible(bool visible);
  void SetVsync(bool vsync);
  // Shows a 640 x 480 picture of 0xAARRGGBB pixels, letterboxed.
  void Present(const uint32_t* pixels);

  uint32_t WindowId() const { return windowId_; }
  uint32_t WindowFlags() const { return window_ ? SDL_GetWindowFlags(window_) : 0; }

 private:
  bool CreateRenderer();
  void DestroyRenderer();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t windowId_ = 0;
  bool vsync_ = true;
  bool smoothScaling_ = false;
};

}  // namespace kit
