// One heavy four-player battle frame drawn from stand-in data (see
// support/heavy_battle_frame.h), finished as presentation finishes it: on
// one thread and on 2, 3 and 4 render threads, and the same draws handed to
// SDL2's software renderer and to pixman on one thread. Targets: under 3 ms
// with 4 threads, and at most 1/1.8 of the one-thread time with 2. After
// the run a table puts the times side by side.
//
// The variants leave parts out, to show where the time goes; the two sprite
// benchmarks give the kit's cost per pixel of a turned, smoothed picture and
// of a plain one, the two kinds of drawing a battle frame is made of.
//
// What "the same draws" means for the other renderers: each gets the kit's
// queued draws of the frame with their pictures (keyed texels made
// transparent, as neither has a colour key), blend mode, amount and tint,
// and does the nearest equivalent: mapped pictures as two textured
// triangles (SDL2) or a projective transform (pixman), the tint as a colour
// modulation (SDL2) or a component-alpha mask (pixman). Neither has a
// subtractive blend; those draws add (SDL2) or take the difference
// (pixman).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_list.h"
#include "battle_scene/heavy_battle_frame.h"
#include "core/resources.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/render/draw_queue.h"
#include "support/standin_data.h"
#include "table_reporter.h"

namespace {

using testsupport::kFrameAll;
using testsupport::kFrameArenaObjects;
using testsupport::kFrameFighters;
using testsupport::kFrameShots;

// Both other renderers draw into a target of the kit's own screen size, so their clipping matches
// the kit's.
constexpr int kWidth = KIT_SCREEN_WIDTH, kHeight = KIT_SCREEN_HEIGHT;

// Starts the kit at most once per process: every benchmark and FrameDraws call this, and the
// static flag turns later calls into no-ops.
void StartKitOnStandinData() {
  static bool started = false;
  if (started) return;
  started = true;
  testsupport::StartHeavyFrameKit(testsupport::StandinDataDir());
}

// --- Ours -------------------------------------------------------------------

void OursFrame(benchmark::State& state, int64_t parts, int threads) {
  StartKitOnStandinData();
  // The kit stays started across benchmarks, so each call sets its own thread count before setting
  // up the frame.
  kit::UseRenderThreads(threads);
  // parts is a set of kFrame* flags; 0 sets up the frame with none of them.
  testsupport::SetUpHeavyFrame(parts);
  // One iteration is a whole frame: DrawHeavyFrame queues the draws and FinishQueuedDraws finishes
  // them, so the time covers both.
  for (auto _ : state) {
    testsupport::DrawHeavyFrame();
    kit::FinishQueuedDraws();
  }
  // Read after the loop, so it reports the draw-list count the last frame left.
  state.counters["entries"] = g_DrawListCount;
}

// The heavy frame's draws as the kit queues them.
const std::vector<kit::AnyDraw>& FrameDraws() {
  // Captured once and shared by the SDL2 and pixman benchmarks, so both replay exactly the same
  // list.
  static const std::vector<kit::AnyDraw> draws = [] {
    StartKitOnStandinData();
    kit::UseRenderThreads(2);
    testsupport::SetUpHeavyFrame(kFrameAll);
    testsupport::DrawHeavyFrame();
    // Copied before the queue is finished, so the list holds every draw of the frame.
    std::vector<kit::AnyDraw> queued = kit::QueuedDraws();
    kit::FinishQueuedDraws();
    return queued;
  }();
  return draws;
}

// --- What the other renderers are given ----------------------------------------

// A picture's pixels with its key made transparent when drawn keyed.
std::vector<uint32_t> PictureFor(const kit::Image& picture, const kit::BlendParams& blend) {
  // A copy, so making the key transparent never touches the kit's picture.
  std::vector<uint32_t> pixels(picture.pixels.begin(), picture.pixels.end());
  // Only the low 24 bits are compared with the key, so a matching texel becomes 0 whatever its
  // alpha: 0x80FF00FF against key 0xFF00FF turns fully transparent.
  if (blend.keyed)
    for (uint32_t& pixel : pixels)
      if ((pixel & 0xFFFFFF) == blend.key) pixel = 0;
  return pixels;
}

using PictureKey = std::pair<const kit::Image*, bool>;

// Textures and pixman pictures are keyed by picture and keyed flag, so one picture drawn both
// keyed and unkeyed gets two copies.
PictureKey KeyOf(const kit::BlitDraw& draw) {
  return {draw.picture, draw.blend.keyed};
}
// The sample copy of a mapped draw already holds the key.
PictureKey KeyOf(const kit::MappedDraw& draw) {
  return {draw.picture, draw.blend.keyed};
}

// Returns the 8 bits at shift, 16 for red, 8 for green and 0 for blue: Channel(0x12AB34, 8) is
// 0xAB.
uint8_t Channel(uint32_t color, int shift) {
  return static_cast<uint8_t>(color >> shift);
}

// The rows of a circle as the kit draws them: pixel centres within
// radius + 1/2, and for an outline the pixels with a neighbour outside.
template <class Span>
void CircleSpans(const kit::CircleDraw& draw, Span span) {
  const int64_t r = draw.radius;
  // half(dy) is the largest w with w*w + dy*dy <= r*r + r; as (r + 1/2)^2 is r*r + r + 1/4 and
  // integers can't reach the quarter, that is the centre test. It is -1 beyond the top and bottom
  // rows.
  auto half = [r](int64_t dy) {
    const int64_t room = r * r + r - dy * dy;
    return room < 0 ? -1 : static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
  };
  for (int64_t dy = -r; dy <= r; ++dy) {
    const int64_t w = half(dy);
    // For an outline, inner is the widest half-span whose pixels have all neighbours inside: with
    // r = 2 at dy = 1, w = 2, half(0) = 2 and half(2) = 1, so inner = 1.
    const int64_t inner = draw.filled ? w : std::min({w - 1, half(dy - 1), half(dy + 1)});
    // On the top and bottom rows half(±(r + 1)) is -1, so inner < 0 and the row is drawn whole.
    if (draw.filled || inner < 0) {
      span(draw.cx - w, draw.cx + w + 1, draw.cy + dy);
    } else {
      // Spans are half-open: the interior left out runs from cx - inner to cx + inner inclusive.
      span(draw.cx - w, draw.cx - inner, draw.cy + dy);
      span(draw.cx + inner + 1, draw.cx + w + 1, draw.cy + dy);
    }
  }
}

// --- SDL2's software renderer ---------------------------------------------------

SDL_BlendMode SdlBlend(int mode) {
  // SDL has no subtract, so subtractive draws add; any other mode but multiply blends by alpha.
  if (mode == BLEND_ADD || mode == BLEND_SUBTRACT) return SDL_BLENDMODE_ADD;
  if (mode == BLEND_MULTIPLY) return SDL_BLENDMODE_MUL;
  return SDL_BLENDMODE_BLEND;
}

// Replays the captured draw list through SDL2's software renderer onto an ARGB8888 surface of
// screen size. Every texture is made in the constructor, so the timed Draw only sets each draw's
// modulation and renders. draws_ is a reference, so the list must outlive the frame, as
// FrameDraws' static list does.
class SdlFrame {
 public:
  explicit SdlFrame(const std::vector<kit::AnyDraw>& draws) : draws_(draws) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Without a surface or renderer no textures are made and Ready reports false.
    if (renderer_ == nullptr) return;
    // Uploads happen here, once per PictureKey, to keep them out of the timed loop.
    for (const kit::AnyDraw& draw : draws_) {
      if (const auto* blit = std::get_if<kit::BlitDraw>(&draw)) MakeTexture(KeyOf(*blit));
      if (const auto* mapped = std::get_if<kit::MappedDraw>(&draw)) MakeTexture(KeyOf(*mapped));
    }
  }
  ~SdlFrame() {
    // Textures go before the renderer that made them, and the renderer before the surface it draws
    // into.
    for (const auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  bool Ready() const { return renderer_ != nullptr; }

  void Draw() {
    // Each draw goes to the Do overload for its alternative; SDL_RenderFlush makes SDL carry out
    // batched commands before the iteration ends, so the time includes the rendering.
    for (const kit::AnyDraw& draw : draws_) std::visit([this](const auto& d) { Do(d); }, draw);
    SDL_RenderFlush(renderer_);
  }

 private:
  void MakeTexture(const PictureKey& key) {
    // A picture seen again with the same keyed flag reuses its texture.
    if (textures_.count(key) != 0) return;
    const kit::Image& picture = *key.first;
    // Mode, amount and tint stay out of the pixels; Texture sets them for each draw.
    kit::BlendParams keyed;
    keyed.keyed = key.second;
    const std::vector<uint32_t> pixels = PictureFor(picture, keyed);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          picture.width, picture.height);
    // The pitch is width * 4 bytes: packed 32-bit rows with no padding.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), picture.width * 4);
    textures_[key] = texture;
  }

  // Textures are shared by every draw of a picture, so mode, alpha, colour and scale mode are set
  // again for each draw; otherwise one draw's settings would carry into the next.
  SDL_Texture* Texture(const PictureKey& key, const kit::BlendParams& blend, bool smooth) {
    SDL_Texture* texture = textures_[key];
    SDL_SetTextureBlendMode(texture, SdlBlend(blend.mode));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(blend.amount));
    SDL_SetTextureColorMod(texture, Channel(blend.tint, 16), Channel(blend.tint, 8),
                           Channel(blend.tint, 0));
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
  }

  void Do(const kit::BlitDraw& d) {
    // Source and target are the same size, so blits never scale; the casts truncate dx and dy
    // toward zero.
    const SDL_Rect source{d.sx, d.sy, d.w, d.h};
    const SDL_Rect target{static_cast<int>(d.dx), static_cast<int>(d.dy), d.w, d.h};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, Texture(KeyOf(d), d.blend, false), &source, &target, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
  }

  void Do(const kit::MappedDraw& d) {
    const SDL_Color color{Channel(d.blend.tint, 16), Channel(d.blend.tint, 8),
                          Channel(d.blend.tint, 0), static_cast<Uint8>(d.blend.amount)};
    // Normalised texels in the order top-left, top-right, bottom-right, bottom-left, so d.corners
    // is taken in that order.
    const SDL_FPoint texels[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = {{static_cast<float>(d.corners[i].x), static_cast<float>(d.corners[i].y)},
                    color,
                    texels[i]};
    // The quad is split along the 0–2 diagonal; SDL interpolates each triangle affinely, so a
    // projective map bends along that diagonal.
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, Texture(KeyOf(d), d.blend, d.bilinear), corners, 4, triangles, 6);
  }

  void SetColor(uint32_t color, const kit::BlendParams& blend) {
    // Blend mode and colour are set for every shape draw, as they persist on the renderer.
    SDL_SetRenderDrawBlendMode(renderer_, SdlBlend(blend.mode));
    SDL_SetRenderDrawColor(renderer_, Channel(color, 16), Channel(color, 8), Channel(color, 0),
                           static_cast<Uint8>(blend.amount));
  }

  void Do(const kit::BoxDraw& d) {
    SetColor(d.color, d.blend);
    // x2 and y2 are exclusive: width is x2 - x1, as pixman's boxes take it.
    const SDL_Rect box{static_cast<int>(d.x1), static_cast<int>(d.y1),
                       static_cast<int>(d.x2 - d.x1), static_cast<int>(d.y2 - d.y1)};
    if (d.filled)
      SDL_RenderFillRect(renderer_, &box);
    else
      SDL_RenderDrawRect(renderer_, &box);
  }

  void Do(const kit::LineDraw& d) {
    SetColor(d.color, d.blend);
    SDL_RenderDrawLine(renderer_, static_cast<int>(d.x1), static_cast<int>(d.y1),
                       static_cast<int>(d.x2), static_cast<int>(d.y2));
  }

  void Do(const kit::CircleDraw& d) {
    SetColor(d.color, d.blend);
    CircleSpans(d, [this](int64_t x0, int64_t x1, int64_t y) {
      // Each span becomes a filled rectangle one pixel high, so a filled circle of radius r costs
      // 2r + 1 fills and an outline up to twice that.
      const SDL_Rect span{static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1 - x0), 1};
      SDL_RenderFillRect(renderer_, &span);
    });
  }

  void Do(const kit::ClearDraw&) {
    // SDL_RenderClear ignores the blend mode: the whole surface becomes opaque black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  const std::vector<kit::AnyDraw>& draws_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<PictureKey, SDL_Texture*> textures_;
};

void SdlHeavyFrame(benchmark::State& state) {
  SdlFrame frame(FrameDraws());
  // SDL's error text names why the surface or renderer could not be made.
  if (!frame.Ready()) return state.SkipWithError(SDL_GetError());
  // Construction, with every upload, stays outside the timing.
  for (auto _ : state) frame.Draw();
}

// --- pixman ---------------------------------------------------------------------

pixman_op_t PixmanOp(int mode) {
  if (mode == BLEND_ADD) return PIXMAN_OP_ADD;
  if (mode == BLEND_SUBTRACT) return PIXMAN_OP_DIFFERENCE;
  if (mode == BLEND_MULTIPLY) return PIXMAN_OP_MULTIPLY;
  // Add, subtract and multiply aside, draws composite OVER, pixman's ordinary alpha blend.
  return PIXMAN_OP_OVER;
}

// pixman keeps premultiplied pixels.
void Premultiply(std::vector<uint32_t>& pixels) {
  for (uint32_t& pixel : pixels) {
    const uint32_t a = pixel >> 24;
    // Rounds c * a / 255 to nearest: c = 200, a = 128 gives 25727 / 255 = 100.
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    pixel = a << 24 | scale((pixel >> 16) & 0xFF) << 16 | scale((pixel >> 8) & 0xFF) << 8 |
            scale(pixel & 0xFF);
  }
}

pixman_color_t PixmanColor(uint32_t rgb, uint32_t amount) {
  auto premultiplied = [amount](uint32_t c) {
    // pixman colours have 16-bit channels; * 257 maps 255 to 65535, and a channel of 255 at amount
    // 128 gives 32896, that is 128 * 257.
    return static_cast<uint16_t>(c * amount * 257 / 255);
  };
  return {premultiplied(Channel(rgb, 16)), premultiplied(Channel(rgb, 8)),
          premultiplied(Channel(rgb, 0)), static_cast<uint16_t>(amount * 257)};
}

// Replays the same captured list with pixman onto screen_, which target_ wraps in place. Pictures
// and masks are built in the constructor, so Draw does only composites and fills. Like SdlFrame it
// holds draws_ by reference.
class PixmanFrame {
 public:
  explicit PixmanFrame(const std::vector<kit::AnyDraw>& draws)
      : draws_(draws), screen_(size_t{kWidth} * kHeight) {
    target_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen_.data(), kWidth * 4);
    for (const kit::AnyDraw& draw : draws_) {
      if (const auto* blit = std::get_if<kit::BlitDraw>(&draw)) Prepare(KeyOf(*blit), blit->blend);
      if (const auto* mapped = std::get_if<kit::MappedDraw>(&draw))
        Prepare(KeyOf(*mapped), mapped->blend);
    }
  }
  ~PixmanFrame() {
    // Images are unreferenced in the body, before the member destructors free the pixel buffers
    // they wrap.
    for (const auto& [key, picture] : pictures_) pixman_image_unref(picture.image);
    for (const auto& [key, mask] : masks_) pixman_image_unref(mask);
    pixman_image_unref(target_);
  }

  // pixman works as each call is made, so no flush follows.
  void Draw() {
    for (const kit::AnyDraw& draw : draws_) std::visit([this](const auto& d) { Do(d); }, draw);
  }

 private:
  // Owns the premultiplied buffer image wraps; it must live as long as image.
  struct Picture {
    std::unique_ptr<std::vector<uint32_t>> pixels;
    pixman_image_t* image;
  };

  void Prepare(const PictureKey& key, const kit::BlendParams& blend) {
    if (pictures_.count(key) == 0) {
      const kit::Image& source = *key.first;
      kit::BlendParams keyed;
      keyed.keyed = key.second;
      auto pixels = std::make_unique<std::vector<uint32_t>>(PictureFor(source, keyed));
      Premultiply(*pixels);
      pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, source.width, source.height,
                                                       pixels->data(), source.width * 4);
      pictures_[key] = {std::move(pixels), image};
    }
    // Tint sits above the low 8 bits and amount in them, one mask per pair: tint 0xFF8000 with
    // amount 128 gives 0xFF800080.
    const uint64_t maskKey = uint64_t{blend.tint} << 8 | blend.amount;
    // An untinted draw at full amount needs no mask, and a pair seen before reuses its mask.
    if ((blend.amount == 255 && !blend.Tinted()) || masks_.count(maskKey) != 0) return;
    const pixman_color_t color = PixmanColor(blend.tint, blend.amount);
    pixman_image_t* mask = pixman_image_create_solid_fill(&color);
    // With component alpha each mask channel scales the picture's matching channel, which is how
    // the tint acts; untinted, only the mask's alpha, the amount, scales.
    pixman_image_set_component_alpha(mask, blend.Tinted());
    masks_[maskKey] = mask;
  }

  pixman_image_t* Mask(const kit::BlendParams& blend) {
    // The same case Prepare skipped: pixman then composites with no mask.
    if (blend.amount == 255 && !blend.Tinted()) return nullptr;
    return masks_[uint64_t{blend.tint} << 8 | blend.amount];
  }

  // The composite of the picture over the screen rectangle x0, y0 to x1, y1
  // (clipped to the screen), through the transform from screen to picture,
  // or shifted by dx, dy without one.
  void Composite(const PictureKey& key, const kit::BlendParams& blend,
                 const pixman_f_transform* toPicture, pixman_filter_t filter, double x0, double y0,
                 double x1, double y1, int dx = 0, int dy = 0) {
    // Bounds widen outward to whole pixels and are clipped: x0 = -3.5, x1 = 10.2 gives columns 0
    // up to 11; a box wholly off screen draws nothing.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(kWidth, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(kHeight, static_cast<int>(std::ceil(y1)));
    if (left >= right || top >= bottom) return;
    pixman_image_t* picture = pictures_[key].image;
    pixman_transform_t fixed;
    if (toPicture != nullptr) pixman_transform_from_pixman_f_transform(&fixed, toPicture);
    // Transform and filter are set, or cleared, on every call, as one picture image serves all
    // draws of it.
    pixman_image_set_transform(picture, toPicture != nullptr ? &fixed : nullptr);
    pixman_image_set_filter(picture, filter, nullptr, 0);
    // Without a transform, screen pixel (left, top) reads picture pixel (left + dx, top + dy);
    // with one, dx and dy are 0 and the transform gets screen coordinates.
    pixman_image_composite32(PixmanOp(blend.mode), picture, Mask(blend), target_, left + dx,
                             top + dy, 0, 0, left, top, right - left, bottom - top);
  }

  // Unflipped pictures are shifted, the case pixman is quickest at.
  void Do(const kit::BlitDraw& d) {
    const double x0 = static_cast<double>(d.dx), y0 = static_cast<double>(d.dy);
    // Shifted by sx - dx: with dx = 100 and sx = 32, screen column 100 reads picture column 32.
    if (!d.flipX && !d.flipY) {
      Composite(KeyOf(d), d.blend, nullptr, PIXMAN_FILTER_NEAREST, x0, y0, x0 + d.w, y0 + d.h,
                static_cast<int>(d.sx - d.dx), static_cast<int>(d.sy - d.dy));
      return;
    }
    const double sx = d.flipX ? -1 : 1, sy = d.flipY ? -1 : 1;
    // Mirrored about the source box: with dx = 100, sx = 32, w = 16, the pixel centre 100.5 maps
    // to 32 + 16 + 100 - 100.5 = 47.5, the last column's centre.
    const double tx = d.flipX ? d.sx + d.w + x0 : d.sx - x0;
    const double ty = d.flipY ? d.sy + d.h + y0 : d.sy - y0;
    const pixman_f_transform toPicture = {{{sx, 0, tx}, {0, sy, ty}, {0, 0, 1}}};
    Composite(KeyOf(d), d.blend, &toPicture, PIXMAN_FILTER_NEAREST, x0, y0, x0 + d.w, y0 + d.h);
  }

  void Do(const kit::MappedDraw& d) {
    pixman_f_transform toPicture;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) toPicture.m[i][j] = d.map.m[i][j];
    // The corners' bounding box is composited; its pixels outside the quad map outside the
    // picture, where pixman's default no-repeat reads transparent.
    double x0 = d.corners[0].x, y0 = d.corners[0].y, x1 = x0, y1 = y0;
    for (const kit::Point& p : d.corners)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
      y1 = std::max(y1, p.y);
    Composite(KeyOf(d), d.blend, &toPicture,
              d.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, x0, y0, x1, y1);
  }

  void Fill(uint32_t color, const kit::BlendParams& blend,
            std::vector<pixman_rectangle16_t> boxes) {
    const pixman_color_t fill = PixmanColor(color, blend.amount);
    // Boxes are taken by value so callers can move their lists in.
    pixman_image_fill_rectangles(PixmanOp(blend.mode), target_, &fill,
                                 static_cast<int>(boxes.size()), boxes.data());
  }

  static pixman_rectangle16_t Box(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // Both corners are clamped before narrowing, so off-screen parts give zero size rather than
    // wrapped int16 values: x0 = -5, x1 = 3 gives x 0, width 3.
    auto x = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, kWidth)); };
    auto y = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, kHeight)); };
    return {x(x0), y(y0), static_cast<uint16_t>(x(x1) - x(x0)),
            static_cast<uint16_t>(y(y1) - y(y0))};
  }

  void Do(const kit::BoxDraw& d) {
    if (d.filled) return Fill(d.color, d.blend, {Box(d.x1, d.y1, d.x2, d.y2)});
    // Full top and bottom rows, with the sides between them, so no corner is filled twice under a
    // blend.
    Fill(d.color, d.blend,
         {Box(d.x1, d.y1, d.x2, d.y1 + 1), Box(d.x1, d.y2 - 1, d.x2, d.y2),
          Box(d.x1, d.y1 + 1, d.x1 + 1, d.y2 - 1), Box(d.x2 - 1, d.y1 + 1, d.x2, d.y2 - 1)});
  }

  void Do(const kit::LineDraw& d) {
    // One dot per step along the longer axis, positions truncated: (0,0) to (5,2) puts y at 0, 0,
    // 0, 1, 1, 2; equal ends give one dot.
    const int64_t steps = std::max(std::llabs(d.x2 - d.x1), std::llabs(d.y2 - d.y1));
    std::vector<pixman_rectangle16_t> dots;
    for (int64_t i = 0; i <= steps; ++i) {
      const int64_t x = d.x1 + (steps == 0 ? 0 : (d.x2 - d.x1) * i / steps);
      const int64_t y = d.y1 + (steps == 0 ? 0 : (d.y2 - d.y1) * i / steps);
      dots.push_back(Box(x, y, x + 1, y + 1));
    }
    Fill(d.color, d.blend, std::move(dots));
  }

  void Do(const kit::CircleDraw& d) {
    std::vector<pixman_rectangle16_t> spans;
    CircleSpans(d,
                [&](int64_t x0, int64_t x1, int64_t y) { spans.push_back(Box(x0, y, x1, y + 1)); });
    Fill(d.color, d.blend, std::move(spans));
  }

  void Do(const kit::ClearDraw&) {
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_rectangle16_t screen{0, 0, kWidth, kHeight};
    // SRC replaces every pixel with opaque black, whatever the draw's blend.
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &black, 1, &screen);
  }

  const std::vector<kit::AnyDraw>& draws_;
  std::vector<uint32_t> screen_;
  pixman_image_t* target_;
  std::map<PictureKey, Picture> pictures_;
  // Keyed as in Prepare: tint shifted up 8 bits, amount below.
  std::map<uint64_t, pixman_image_t*> masks_;
};

void PixmanHeavyFrame(benchmark::State& state) {
  // Pictures and masks are built before the loop.
  PixmanFrame frame(FrameDraws());
  for (auto _ : state) frame.Draw();
}

// --- The parts and the sprites ----------------------------------------------------

void BM_BattleFrame(benchmark::State& state) {
  // The parts variants all run on one thread.
  OursFrame(state, state.range(0), 1);
}

// Every part, fighters with arena objects, each part alone, then none.
BENCHMARK(BM_BattleFrame)
    ->ArgName("parts")
    ->Arg(kFrameAll)
    ->Arg(kFrameFighters | kFrameArenaObjects)
    ->Arg(kFrameShots)
    ->Arg(kFrameFighters)
    ->Arg(kFrameArenaObjects)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// A 128 x 128 shot picture drawn additively 100 times a frame, turned and
// smoothed as shots are, or plain, on one thread.
void SpriteBench(benchmark::State& state, bool turned) {
  StartKitOnStandinData();
  kit::UseRenderThreads(1);
  // The first graphic slot of the shot sheet.
  const int picture = g_GraphicSlots[SHEET_SHOT12][0];
  constexpr int kDraws = 100;
  // Smoothing is on only for the turned case.
  SetSmoothScaling(turned ? 1 : 0);
  SetBlendMode(BLEND_ADD, 255);
  for (auto _ : state) {
    for (int i = 0; i < kDraws; ++i) {
      // Positions spread over x 80 to 559 and y 80 to 399; i = 1 gives (133, 111).
      const int x = 80 + (i * 53) % 480;
      const int y = 80 + (i * 31) % 320;
      if (turned) {
        // Each draw turns 0.05 further, so no two share an angle.
        DrawImageRotated(x, y, 1.0, 0.1 + 0.05 * i, picture, 1, 0);
      } else {
        // x - 64, y - 64 is the top-left of a 128 x 128 picture centred on (x, y).
        DrawImage(x - 64, y - 64, picture, 1);
      }
    }
  }
  // Set back off so later benchmarks in the process draw unsmoothed.
  SetSmoothScaling(0);
  // Items are pixels: 100 draws of 16,384 each per iteration.
  state.SetItemsProcessed(state.iterations() * kDraws * 128 * 128);
}

void BM_TurnedSprite(benchmark::State& state) {
  SpriteBench(state, true);
}
BENCHMARK(BM_TurnedSprite)->Unit(benchmark::kMillisecond);

void BM_PlainSprite(benchmark::State& state) {
  SpriteBench(state, false);
}
BENCHMARK(BM_PlainSprite)->Unit(benchmark::kMillisecond);

// --- The heavy frame side by side ---------------------------------------------------

constexpr int kThreadCounts[] = {1, 2, 3, 4};

std::string OursColumn(int threads) {
  // ours-1-thread, ours-2-threads and so on; PrintTable looks up the one-thread row by this name.
  return "ours-" + std::to_string(threads) + (threads == 1 ? "-thread" : "-threads");
}

void Register() {
  // Registered at run time so each thread count passes as an argument; every name starts with
  // heavy-frame/, which HeavyFrameTable filters on.
  for (int threads : kThreadCounts)
    benchmark::RegisterBenchmark(("heavy-frame/" + OursColumn(threads)).c_str(), OursFrame,
                                 kFrameAll, threads)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("heavy-frame/sdl2", SdlHeavyFrame)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("heavy-frame/pixman", PixmanHeavyFrame)
      ->Unit(benchmark::kMillisecond);
}

// Keeps each heavy-frame time (milliseconds) as it is reported: the
// minimum of the repetitions when they are asked for, else the one run.
class HeavyFrameTable : public TableReporter {
 protected:
  void Keep(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      // Errors, aggregate rows and other benchmarks are skipped.
      if (run.error_occurred || run.run_type != Run::RT_Iteration ||
          name.rfind("heavy-frame/", 0) != 0)
        continue;
      // The adjusted time is in the run's unit; dividing by its multiplier gives seconds: 2.5 in
      // milliseconds is 2.5 / 1000 * 1000 = 2.5 ms.
      const double ms =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      // The column is the name after the first slash.
      const std::string column = name.substr(name.find('/') + 1);
      const auto found = times_.find(column);
      // Only the smallest time per column is kept.
      if (found == times_.end() || ms < found->second) times_[column] = ms;
    }
  }

  void PrintTable(std::ostream& out) const override {
    out << "\nheavy battle frame, ms (minimum of the runs)\n";
    const auto one = times_.find(OursColumn(1));
    char line[96];
    // The map orders rows by name: the ours rows, then pixman, then sdl2.
    for (const auto& [column, ms] : times_) {
      std::snprintf(line, sizeof line, "%-20s%10.3f", column.c_str(), ms);
      out << line;
      // Without a one-thread time, rows show no ratio; 1.8 ms against 6.0 ms reads 0.30x.
      if (one != times_.end()) {
        std::snprintf(line, sizeof line, "%12.2fx of ours-1-thread", ms / one->second);
        out << line;
      }
      out << "\n";
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The kit's lines go to the run's own AppLog.txt, not into the tables.
  kit::SetLogEcho(false);
  // Registration comes before RunSpecifiedBenchmarks, which runs only what is registered by then.
  Register();
  HeavyFrameTable reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
