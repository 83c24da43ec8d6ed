// Presentation straight into the window's surface, for machines whose
// drawing happens on the processor anyway: the picture is copied once, at
// its size when the window is 640 x 480, by whole pixels at whole multiples
// of it, and smoothly at any other size.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/letterbox.h"

namespace kit {

class SurfacePresenter {
 public:
  // Shows a 640 x 480 picture of 0xAARRGGBB pixels, letterboxed in the
  // part of the window surface that an area of that size covers (the
  // window's real size, which may be smaller than SDL believes).
  void Present(SDL_Window* window, const uint32_t* pixels, int areaWidth, int areaHeight);
  // The whole window is painted again at the next presentation, bars
  // included (after the window system lost what it showed).
  void Repaint() { paintedSurface_ = nullptr; }

 private:
  void Draw(SDL_Surface* surface, const uint32_t* pixels, const Letterbox& box);

  // The bars are painted once per layout, not every frame.
  SDL_Surface* paintedSurface_ = nullptr;
  Letterbox paintedBox_;
};

}  // namespace kit
