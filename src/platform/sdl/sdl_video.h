// The window and the way the back buffer takes to the screen: a renderer on
// the graphics card with a streaming texture, or the window's own surface.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/sdl/surface_presenter.h"

namespace kit {

class SdlVideo {
 public:
  // Opens the window: resizable 640 x 480 when windowed, else desktop full
  // screen. False (logged) when no window or nothing to draw on can be made.
  bool Open(const WindowSettings& settings);
  void Close();

  void SetTitle(const char* title);
  void SetCursorVisible(bool visible);
  void SetVsync(bool vsync);
  // Shows a 640 x 480 picture of 0xAARRGGBB pixels, letterboxed.
  void Present(const uint32_t* pixels);
  // Takes the window's size again; called on every window event that may
  // change it or lose what the window showed.
  void WindowChanged();

  uint32_t WindowId() const { return windowId_; }
  uint32_t WindowFlags() const { return window_ ? SDL_GetWindowFlags(window_) : 0; }

 private:
  void PresentThroughRenderer(const uint32_t* pixels);
  bool CreateRenderer();
  bool UseWindowSurface();
  void DestroyRenderer();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SurfacePresenter surface_;
  uint32_t windowId_ = 0;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  bool vsync_ = true;
  bool smoothScaling_ = false;
};

}  // namespace kit
