#include "platform/sdl/sdl_video.h"

#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/x11_window.h"

namespace kit {

namespace {

constexpr unsigned kGlRendererName = 0x1F01;

uint32_t RendererFlags(bool vsync) {
  uint32_t flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  return flags;
}

// An OpenGL driver that draws on the processor (a machine without a graphics
// card, a virtual X server) spends several times the work of a plain copy on
// every frame: upload, scaled draw, read-back. A renderer the user chose by
// name is kept.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name =
      getString ? reinterpret_cast<const char*>(getString(kGlRendererName)) : nullptr;
  if (!name) return false;
  for (const char* processorDriver : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (std::strstr(name, processorDriver)) return true;
  }
  return false;
}

// OpenGL drivers reserve address space by the gigabyte as they start, and
// some crash when they cannot have it instead of failing: under a limit on
// the address space no renderer is tried unless the user named one.
bool OpenGlMayCrash() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

bool SdlVideo::Open(const WindowSettings& settings) {
  // Hidden until it can be drawn on: trying an OpenGL renderer replaces the
  // window with a new one, and only that one should ever be seen.
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, flags);
  if (!window_) {
    LogLine("No window could be opened: %s", SDL_GetError());
    return false;
  }
  EndAtOnceWhenDisplayLost();
  vsync_ = settings.vsync;
  if (!CreateRenderer()) {
    Close();
    return false;
  }
  if (!settings.windowed) CoverDisplayWithoutWindowManager(window_);
  SDL_ShowWindow(window_);
  windowId_ = SDL_GetWindowID(window_);
  WindowChanged();
  SetCursorVisible(settings.cursorVisible);
  // Black until the game's first frame, which then finds the window's
  // surface made and its pages in, not the 40 to 90 ms that costs.
  const std::vector<uint32_t> black(size_t{KIT_SCREEN_WIDTH} * KIT_SCREEN_HEIGHT, 0xFF000000u);
  Present(black.data());
  return true;
}

void SdlVideo::Close() {
  DestroyRenderer();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  windowId_ = 0;
  surface_ = SurfacePresenter();
}

void SdlVideo::SetTitle(const char* title) {
  if (window_) SDL_SetWindowTitle(window_, title);
}

// SDL hides the cursor only while it is over our window.
void SdlVideo::SetCursorVisible(bool visible) {
  if (window_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlVideo::SetVsync(bool vsync) {
  if (vsync == vsync_) return;
  vsync_ = vsync;
  if (!renderer_) return;
  if (SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) == 0) return;
  // Older renderers cannot switch in place: make a new one with the flag.
  DestroyRenderer();
  if (!CreateRenderer()) LogLine("The renderer could not be made again: %s", SDL_GetError());
}

// The window system may give the window another size than SDL believes it
// has; the picture is laid out for the size it really has.
void SdlVideo::WindowChanged() {
  if (!window_) return;
  if (!X11WindowSize(window_, &areaWidth_, &areaHeight_)) {
    SDL_GetWindowSizeInPixels(window_, &areaWidth_, &areaHeight_);
  }
  surface_.Repaint();
}

void SdlVideo::Present(const uint32_t* pixels) {
  if (!window_) return;
  if (renderer_) {
    PresentThroughRenderer(pixels);
  } else {
    surface_.Present(window_, pixels, areaWidth_, areaHeight_);
  }
}

void SdlVideo::PresentThroughRenderer(const uint32_t* pixels) {
  SDL_UpdateTexture(texture_, nullptr, pixels, KIT_SCREEN_WIDTH * sizeof(uint32_t));
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Letterbox box = FitPicture(outputWidth, outputHeight, KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT);
  const bool smooth = !box.wholeMultiple;
  if (smooth != smoothScaling_) {
    smoothScaling_ = smooth;
    SDL_SetTextureScaleMode(texture_, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{box.x, box.y, box.width, box.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

// A renderer on the graphics card when the system has one, else the
// window's own surface.
bool SdlVideo::CreateRenderer() {
  if (OpenGlMayCrash()) return UseWindowSurface();
  renderer_ = SDL_CreateRenderer(window_, -1, RendererFlags(vsync_));
  if (renderer_ && DrawsOnTheProcessor(renderer_)) DestroyRenderer();
  if (!renderer_) return UseWindowSurface();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT);
  if (!texture_) {
    LogLine("No screen texture could be made: %s", SDL_GetError());
    DestroyRenderer();
    return false;
  }
  // The back buffer's alpha means nothing on screen.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  smoothScaling_ = false;
  return true;
}

// The surface goes straight to the window system, not through another
// OpenGL texture.
bool SdlVideo::UseWindowSurface() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_) == nullptr) {
    LogLine("No window surface to draw on: %s", SDL_GetError());
    return false;
  }
  surface_.Repaint();
  return true;
}

void SdlVideo::DestroyRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

}  // namespace kit
