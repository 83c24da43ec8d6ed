/*
 * Shows the 640 x 480 back buffer on the window's own surface, for when there is no renderer.
 * Present fits a letterbox within both the reported area and the surface, clears the whole surface
 * to black when the surface or the box differs from the last one painted, and then hands the
 * picture to Draw. Draw copies rows directly when the surface has the back buffer's layout and the
 * box is a whole multiple, and otherwise leaves conversion and stretching to SDL. paintedSurface_
 * and paintedBox_ remember the last layout, so while it holds, only the picture's rectangle is
 * sent to the window.
 */
#include "platform/sdl/surface_presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/kit.h"

namespace kit {

namespace {

// Bytes in one back-buffer row.
constexpr int kPitch = KIT_SCREEN_WIDTH * static_cast<int>(sizeof(uint32_t));

// 0xXXRRGGBB in 32 bits: the back buffer's own layout, alpha aside.
bool SameLayout(const SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

uint32_t* Row(SDL_Surface* surface, int x, int y) {
  // The surface's pitch may exceed its width in pixels, so a row is found in bytes before moving x
  // pixels along it.
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     static_cast<ptrdiff_t>(y) * surface->pitch) +
         x;
}

void CopyWhole(SDL_Surface* surface, const uint32_t* pixels, const Letterbox& box) {
  for (int y = 0; y < KIT_SCREEN_HEIGHT; ++y) {
    std::memcpy(Row(surface, box.x, box.y + y), pixels + y * KIT_SCREEN_WIDTH, kPitch);
  }
}

// Each picture row is widened once, then copied down for the rest of its
// whole multiple.
void ScaleByWholePixels(SDL_Surface* surface, const uint32_t* pixels, const Letterbox& box) {
  // A box 1920 wide gives a factor of 3: each source pixel fills 3 pixels, and the widened row is
  // copied to 2 more rows.
  const int factor = box.width / KIT_SCREEN_WIDTH;
  for (int y = 0; y < KIT_SCREEN_HEIGHT; ++y) {
    const uint32_t* source = pixels + y * KIT_SCREEN_WIDTH;
    uint32_t* first = Row(surface, box.x, box.y + y * factor);
    for (int x = 0; x < KIT_SCREEN_WIDTH; ++x) std::fill_n(first + x * factor, factor, source[x]);
    for (int copy = 1; copy < factor; ++copy) {
      std::memcpy(Row(surface, box.x, box.y + y * factor + copy), first,
                  static_cast<size_t>(box.width) * sizeof(uint32_t));
    }
  }
}

// Other layouts and other sizes go through SDL: converted, and stretched
// smoothly where the surface has the back buffer's layout.
void ScaleThroughSdl(SDL_Surface* surface, const uint32_t* pixels, const Letterbox& box) {
  const bool same = SameLayout(surface);
  // The back buffer is wrapped, not copied; with the same layout it takes the surface's own
  // format, so the blit converts nothing.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT, 32, kPitch,
      same ? surface->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  if (picture == nullptr) return;
  // The back buffer's alpha must not blend with what the surface holds.
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_Rect target{box.x, box.y, box.width, box.height};
  // Smooth stretching only for same-layout surfaces at sizes that are not whole multiples;
  // everything else goes through a scaled blit.
  if (same && !box.wholeMultiple) {
    SDL_SoftStretchLinear(picture, nullptr, surface, &target);
  } else {
    SDL_BlitScaled(picture, nullptr, surface, &target);
  }
  SDL_FreeSurface(picture);
}

bool SameBox(const Letterbox& a, const Letterbox& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void SurfacePresenter::Present(SDL_Window* window, const uint32_t* pixels, int areaWidth,
                               int areaHeight) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  // Taking the smaller of the area and the surface keeps every write inside the surface when the
  // two sizes disagree.
  const Letterbox box =
      FitPicture(std::min(areaWidth, surface->w), std::min(areaHeight, surface->h),
                 KIT_SCREEN_WIDTH, KIT_SCREEN_HEIGHT);
  // A zero width means no picture fits, so nothing is drawn.
  if (box.width == 0) return;
  const bool newLayout = surface != paintedSurface_ || !SameBox(box, paintedBox_);
  if (newLayout) {
    // Clearing paints the borders black; later frames only overwrite the box.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    paintedSurface_ = surface;
    paintedBox_ = box;
  }
  Draw(surface, pixels, box);
  // The whole surface goes out only after the borders were repainted.
  if (newLayout) {
    SDL_UpdateWindowSurface(window);
  } else {
    const SDL_Rect shown{box.x, box.y, box.width, box.height};
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
  }
}

void SurfacePresenter::Draw(SDL_Surface* surface, const uint32_t* pixels, const Letterbox& box) {
  if (!SameLayout(surface) || !box.wholeMultiple) {
    ScaleThroughSdl(surface, pixels, box);
    return;
  }
  // A surface that cannot be locked skips this frame.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Width 640 means a factor of 1: rows copy straight across.
  if (box.width == KIT_SCREEN_WIDTH) {
    CopyWhole(surface, pixels, box);
  } else {
    ScaleByWholePixels(surface, pixels, box);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace kit
