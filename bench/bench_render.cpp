// The renderer's heavy work at 640 x 480, each kernel level of ours (forced
// through the kernel selection) beside SDL2's software renderer and pixman
// doing the nearest equivalent work: full-screen passes under each blend
// mode, a head-up display frame over the whole screen, and 500 turned and scaled 32 x 32 sprites
// (24 to 64 pixels across) with bilinear sampling. After the run a table puts the times and their
// ratios side by side: the fastest repetition of each, as on a busy machine
// that is the one least disturbed. Measured with
//   build/bench/bench_render --benchmark_repetitions=20
//       --benchmark_report_aggregates_only=true
//
// What "equivalent" means here: our passes draw with the colour key on, as
// the game does (the frame without); SDL2 and pixman blend without a key. Neither offers a
// subtractive blend, so that row has only our numbers. pixman's amount is a
// solid mask, SDL2's the texture's alpha modulation.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/image.h"
#include "platform/render/kernels.h"
#include "platform/render/render_state.h"
#include "table_reporter.h"

namespace {

// Every picture, canvas and backdrop below is sized by these, and PrepareOurs writes this many
// pixels into the kit's back buffer.
constexpr int kWidth = KIT_SCREEN_WIDTH, kHeight = KIT_SCREEN_HEIGHT;
constexpr int kSpriteSize = 32;
constexpr int kSpriteCount = 500;
constexpr double kPi = 3.141592653589793;

// One benchmark row's blend: ours hands mode and amount to SetBlendMode, SDL2 turns the amount
// into texture alpha modulation, and pixman into a solid mask, which PixmanCanvas leaves out when
// the amount is 255.
struct Pass {
  const char* name;
  int mode;
  int amount;
};
// Multiply runs at amount 255, so its pixman row composites with no mask at all.
constexpr Pass kPasses[] = {{"alpha", BLEND_ALPHA, 128},
                            {"add", BLEND_ADD, 128},
                            {"subtract", BLEND_SUBTRACT, 128},
                            {"multiply", BLEND_MULTIPLY, 255}};
// The sprite rows use their own amounts and only the two modes that all three renderers offer.
constexpr Pass kSpritePasses[] = {{"alpha", BLEND_ALPHA, 160}, {"add", BLEND_ADD, 200}};

// --- Pictures -------------------------------------------------------------

uint32_t Backdrop(int x, int y) {
  // Opaque and fixed, so all three renderers start from the same screen; at (10, 3), for example,
  // red is 10*7+3 = 73, green 10^3 = 9 and blue 3*3 = 9.
  return 0xFF000000u | uint32_t((x * 7 + y) & 0xFF) << 16 | uint32_t((x ^ y) & 0xFF) << 8 |
         uint32_t((y * 3) & 0xFF);
}

// Opaque, busy, and never the key colour.
std::vector<uint32_t> FullScreenPicture() {
  std::vector<uint32_t> pixels(kWidth * kHeight);
  std::mt19937 random(1);
  // The fixed seed gives the same picture on every run, and the OR keeps every pixel fully opaque.
  for (uint32_t& pixel : pixels) pixel = 0xFF000000u | (random() & 0xFFFF7F);
  return pixels;
}

// A shaded ball on the key colour, as the game's sprites are drawn.
std::vector<uint32_t> SpritePicture() {
  std::vector<uint32_t> pixels(kSpriteSize * kSpriteSize);
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      // The centre 15.5 is the middle of pixels 0 to 31; shade falls by 12 per pixel of radius,
      // from 246 near the centre to 75 at radius 15.
      const double dx = x - 15.5, dy = y - 15.5, r = std::sqrt(dx * dx + dy * dy);
      const uint32_t shade = static_cast<uint32_t>(std::max(0.0, 255 - r * 12));
      // The conditional binds looser than the ORs, so the else branch is the whole opaque
      // red-plus-shade colour; outside radius 15 the pixel is the green key that KeyedToAlpha
      // looks for.
      pixels[y * kSpriteSize + x] =
          r > 15 ? 0xFF00FF00u : 0xFF000000u | 0xFF0000u | shade << 8 | (shade / 2);
    }
  }
  return pixels;
}

// A head-up display frame over the whole screen: the picture above with
// its middle, 70% of it, fully transparent, drawn unkeyed.
std::vector<uint32_t> FramePicture() {
  std::vector<uint32_t> pixels = FullScreenPicture();
  // Rows 40 to 439 and columns 50 to 589 are cleared: 400 * 540 = 216000 of the 307200 pixels,
  // about 70%, with alpha 0.
  for (int y = 40; y < kHeight - 40; ++y)
    for (int x = 50; x < kWidth - 50; ++x) pixels[y * kWidth + x] = 0;
  return pixels;
}
// BLEND_NONE maps to SDL2's blend and pixman's OVER, and at amount 255 pixman gets no mask;
// Register draws it with the colour key off.
constexpr Pass kFramePass = {"frame", BLEND_NONE, 255};

using Picture = std::vector<uint32_t> (*)();

// For the libraries without a colour key: the key colour made transparent.
std::vector<uint32_t> KeyedToAlpha(std::vector<uint32_t> pixels) {
  // Only the low 24 bits are compared, so any alpha over green 0x00FF00 becomes 0, which is also a
  // valid premultiplied transparent pixel for pixman.
  for (uint32_t& pixel : pixels)
    if ((pixel & 0xFFFFFF) == 0x00FF00) pixel = 0;
  return pixels;
}

// SDL2 and pixman both place the sprite's centre at x, y.
struct Placement {
  int x, y;
  double scale, radians;
};

// Spread over the screen, turned every way, scaled 0.75 to 2.
const std::vector<Placement>& Placements() {
  // Built once with a fixed seed, so every renderer and every repetition draws the same 500
  // placements in the same order.
  static const std::vector<Placement> placements = [] {
    std::vector<Placement> list;
    std::mt19937 random(2);
    std::uniform_real_distribution<double> scale(0.75, 2.0), turn(0, 2 * kPi);
    for (int i = 0; i < kSpriteCount; ++i) {
      // Declarators and braced-list elements are evaluated left to right, so x, y, scale and turn
      // always take the generator's values in this order.
      const int x = static_cast<int>(random() % kWidth), y = static_cast<int>(random() % kHeight);
      list.push_back({x, y, scale(random), turn(random)});
    }
    return list;
  }();
  return placements;
}

// --- Ours -------------------------------------------------------------------

int MakeOurImage(const std::vector<uint32_t>& pixels, int width, int height) {
  // The blank image's pixels are replaced wholesale by the picture's, which must hold width *
  // height values.
  const int handle = CreateBlankImage(width, height);
  kit::FindImage(handle)->pixels.assign(pixels.begin(), pixels.end());
  return handle;
}

// On one thread, so each draw is done when it returns.
void PrepareOurs(kit::SimdLevel level, const Pass& pass) {
  // The thread count and kernel level are chosen before the state reset, and the blend mode is set
  // after it, so the timed draws run under this pass.
  kit::UseRenderThreads(1);
  kit::UseSimdLevel(level);
  kit::ResetRenderState();
  // Images made by an earlier benchmark in this process are deleted before this one makes its own.
  DeleteAllImages(0);
  kit::Image& screen = kit::BackBuffer();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) screen.Row(y)[x] = Backdrop(x, y);
  SetBlendMode(pass.mode, pass.amount);
}

// The screen is not restored between iterations, so each draw blends onto the last one's result,
// as the SDL2 and pixman loops do too.
void OursFullScreen(benchmark::State& state, kit::SimdLevel level, Pass pass, Picture pixels,
                    int colorKey) {
  PrepareOurs(level, pass);
  const int picture = MakeOurImage(pixels(), kWidth, kHeight);
  for (auto _ : state) DrawImage(0, 0, picture, colorKey);
}

void OursSprites(benchmark::State& state, kit::SimdLevel level, Pass pass) {
  PrepareOurs(level, pass);
  const int sprite = MakeOurImage(SpritePicture(), kSpriteSize, kSpriteSize);
  // Bilinear sampling, to match SDL2's linear scale mode and pixman's bilinear filter.
  SetSmoothScaling(1);
  for (auto _ : state)
    for (const Placement& p : Placements())
      DrawImageRotated(p.x, p.y, p.scale, p.radians, sprite, 1, 0);
}

// --- SDL2's software renderer -------------------------------------------------

SDL_BlendMode SdlBlend(int mode) {
  // Subtract never reaches here because AddFullScreen returns before the SDL2 row; alpha and
  // BLEND_NONE both become SDL2's alpha blend.
  if (mode == BLEND_ADD) return SDL_BLENDMODE_ADD;
  if (mode == BLEND_MULTIPLY) return SDL_BLENDMODE_MUL;
  return SDL_BLENDMODE_BLEND;
}

// Owns a backdrop-filled ARGB surface, a software renderer drawing into it and at most one
// texture, and frees them in reverse order of creation.
class SdlCanvas {
 public:
  SdlCanvas() {
    // ARGB8888 holds the same 0xAARRGGBB values that Backdrop and the pictures produce.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kHeight; ++y) {
      // Rows are addressed by the surface's pitch, which can be wider than kWidth * 4.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                              y * surface_->pitch);
      for (int x = 0; x < kWidth; ++x) row[x] = Backdrop(x, y);
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~SdlCanvas() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // The renderer is the last thing made, so a null renderer is what tells the benchmark to skip.
  bool Ready() const { return renderer_ != nullptr; }
  SDL_Renderer* renderer() const { return renderer_; }

  // A size of 0 means a full-screen picture, otherwise a square sprite of that side; the texture
  // is kept for the destructor, so each canvas should make only one.
  SDL_Texture* Texture(const std::vector<uint32_t>& pixels, int size, const Pass& pass) {
    const int width = size == 0 ? kWidth : size, height = size == 0 ? kHeight : size;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 width, height);
    // The pixel vector is tightly packed, so its pitch is width * 4 bytes.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture_, SdlBlend(pass.mode));
    SDL_SetTextureAlphaMod(texture_, static_cast<Uint8>(pass.amount));
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

void SdlFullScreen(benchmark::State& state, Pass pass, Picture pixels) {
  SdlCanvas canvas;
  // SkipWithError returns void, so returning its call ends the benchmark before any iteration.
  if (!canvas.Ready()) return state.SkipWithError(SDL_GetError());
  SDL_Texture* texture = canvas.Texture(pixels(), 0, pass);
  for (auto _ : state) {
    // The flush makes the renderer carry out the batched copy inside the timed iteration.
    SDL_RenderCopy(canvas.renderer(), texture, nullptr, nullptr);
    SDL_RenderFlush(canvas.renderer());
  }
}

void SdlSprites(benchmark::State& state, Pass pass) {
  SdlCanvas canvas;
  if (!canvas.Ready()) return state.SkipWithError(SDL_GetError());
  SDL_Texture* texture = canvas.Texture(KeyedToAlpha(SpritePicture()), kSpriteSize, pass);
  for (auto _ : state) {
    for (const Placement& p : Placements()) {
      // Sides run from 24 to 64 pixels; at scale 1.5 the side is 48 and the box spans x - 24 to x
      // + 24, and SDL2 turns it in degrees about the box's centre.
      const float side = static_cast<float>(kSpriteSize * p.scale);
      const SDL_FRect box{p.x - side / 2, p.y - side / 2, side, side};
      SDL_RenderCopyExF(canvas.renderer(), texture, nullptr, &box, p.radians * 180 / kPi, nullptr,
                        SDL_FLIP_NONE);
    }
    SDL_RenderFlush(canvas.renderer());
  }
}

// --- pixman -------------------------------------------------------------------

pixman_op_t PixmanOp(int mode) {
  // Alpha and BLEND_NONE both become OVER.
  if (mode == BLEND_ADD) return PIXMAN_OP_ADD;
  if (mode == BLEND_MULTIPLY) return PIXMAN_OP_MULTIPLY;
  return PIXMAN_OP_OVER;
}

// pixman keeps premultiplied pixels.
std::vector<uint32_t> Premultiplied(std::vector<uint32_t> pixels) {
  // Each channel is scaled by alpha and rounded: 200 at alpha 128 gives (25600 + 127) / 255 = 100,
  // while alpha 255 leaves a channel unchanged and alpha 0 gives 0.
  for (uint32_t& pixel : pixels) {
    const uint32_t a = pixel >> 24;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    pixel = a << 24 | scale((pixel >> 16) & 0xFF) << 16 | scale((pixel >> 8) & 0xFF) << 8 |
            scale(pixel & 0xFF);
  }
  return pixels;
}

// pixman images are made over the two owned vectors, so the vectors must outlive them; the
// destructor unreferences the images before the members are destroyed.
class PixmanCanvas {
 public:
  PixmanCanvas(std::vector<uint32_t> source, int size, const Pass& pass)
      : screen_(kWidth * kHeight), source_(Premultiplied(std::move(source))) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen_[y * kWidth + x] = Backdrop(x, y);
    target_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen_.data(), kWidth * 4);
    const int side = size == 0 ? kWidth : size;
    picture_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, size == 0 ? kHeight : size,
                                        source_.data(), side * 4);
    // A solid mask's alpha is 16-bit, so 8-bit amounts are scaled by 257: 128 gives 0x8080.
    if (pass.amount < 255) {
      const pixman_color_t amount{0, 0, 0, static_cast<uint16_t>(pass.amount * 257)};
      mask_ = pixman_image_create_solid_fill(&amount);
    }
    op_ = PixmanOp(pass.mode);
  }
  ~PixmanCanvas() {
    if (mask_ != nullptr) pixman_image_unref(mask_);
    pixman_image_unref(picture_);
    pixman_image_unref(target_);
  }
  void Composite(int x, int y, int width, int height) {
    // The source and destination share the same origin, so a full-screen pass copies pixel for
    // pixel, and for sprites the picture's transform decides what is sampled there.
    pixman_image_composite32(op_, picture_, mask_, target_, x, y, 0, 0, x, y, width, height);
  }
  pixman_image_t* picture() const { return picture_; }

 private:
  std::vector<uint32_t> screen_, source_;
  pixman_image_t* target_ = nullptr;
  pixman_image_t* picture_ = nullptr;
  pixman_image_t* mask_ = nullptr;
  pixman_op_t op_;
};

void PixmanFullScreen(benchmark::State& state, Pass pass, Picture pixels) {
  PixmanCanvas canvas(pixels(), 0, pass);
  for (auto _ : state) canvas.Composite(0, 0, kWidth, kHeight);
}

// Each sprite's transform takes screen points back into the sprite; the
// composite covers the turned sprite's bounding box on the screen.
void PixmanSprites(benchmark::State& state, Pass pass) {
  PixmanCanvas canvas(KeyedToAlpha(SpritePicture()), kSpriteSize, pass);
  pixman_image_set_filter(canvas.picture(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    for (const Placement& p : Placements()) {
      // The inverse maps a screen point to u = c(X - x) + s(Y - y) + 16, so the placement's point
      // lands on the sprite's centre; at scale 2 and no turn, 10 pixels right of centre samples u
      // = 21.
      const double c = std::cos(p.radians) / p.scale, s = std::sin(p.radians) / p.scale;
      const double half = kSpriteSize / 2.0;
      pixman_f_transform inverse = {
          {{c, s, half - c * p.x - s * p.y}, {-s, c, half + s * p.x - c * p.y}, {0, 0, 1}}};
      pixman_transform_t fixed;
      pixman_transform_from_pixman_f_transform(&fixed, &inverse);
      pixman_image_set_transform(canvas.picture(), &fixed);
      // Half the width of the turned square's bounding box: at scale 1 and 45 degrees, 16 * (0.707
      // + 0.707) is about 22.6.
      const double reach =
          half * p.scale * (std::fabs(std::cos(p.radians)) + std::fabs(std::sin(p.radians)));
      // The box is clipped to the screen, and the composite is skipped when nothing of it is left.
      const int x0 = std::max(0, static_cast<int>(std::floor(p.x - reach)));
      const int y0 = std::max(0, static_cast<int>(std::floor(p.y - reach)));
      const int x1 = std::min(kWidth, static_cast<int>(std::ceil(p.x + reach)));
      const int y1 = std::min(kHeight, static_cast<int>(std::ceil(p.y + reach)));
      if (x0 < x1 && y0 < y1) canvas.Composite(x0, y0, x1 - x0, y1 - y0);
    }
  }
}

// --- Registration and the side-by-side table -----------------------------------

struct Level {
  // The name is both the suffix of the benchmark's name and the column heading that PrintTable
  // looks for.
  const char* name;
  kit::SimdLevel level;
};
constexpr Level kLevels[] = {{"ours-scalar", kit::SimdLevel::kScalar},
                             {"ours-sse2", kit::SimdLevel::kSse2},
                             {"ours-avx2", kit::SimdLevel::kAvx2},
                             {"ours-avx512", kit::SimdLevel::kAvx512}};

// Every benchmark reports the fastest of its repetitions beside the usual
// statistics.
template <class... Args>
void Add(const std::string& name, Args&&... args) {
  // The extra "min" statistic yields an aggregate named "min" for each repeated benchmark, which
  // is what KernelTable keeps.
  benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->ComputeStatistics("min", [](const std::vector<double>& times) {
        return *std::min_element(times.begin(), times.end());
      });
}

void AddFullScreen(const Pass& pass, Picture pixels, int colorKey) {
  // Keep splits names at the first '/', so "fullscreen-add/ours-avx2" becomes row
  // "fullscreen-add", column "ours-avx2".
  const std::string row = std::string("fullscreen-") + pass.name + "/";
  // Levels for which KernelsFor gives null are not registered, so their cells print "-".
  for (const Level& level : kLevels)
    if (kit::KernelsFor(level.level) != nullptr)
      Add(row + level.name, OursFullScreen, level.level, pass, pixels, colorKey);
  // Subtract has no SDL2 or pixman equivalent, so its row ends after our levels.
  if (pass.mode == BLEND_SUBTRACT) return;
  Add(row + "sdl2", SdlFullScreen, pass, pixels);
  Add(row + "pixman", PixmanFullScreen, pass, pixels);
}

void Register() {
  // The blend passes draw keyed and the frame unkeyed.
  for (const Pass& pass : kPasses) AddFullScreen(pass, FullScreenPicture, 1);
  AddFullScreen(kFramePass, FramePicture, 0);
  for (const Pass& pass : kSpritePasses) {
    const std::string row = std::string("sprites500-") + pass.name + "/";
    for (const Level& level : kLevels)
      if (kit::KernelsFor(level.level) != nullptr)
        Add(row + level.name, OursSprites, level.level, pass);
    Add(row + "sdl2", SdlSprites, pass);
    Add(row + "pixman", PixmanSprites, pass);
  }
}

// Keeps each benchmark's fastest time per operation (milliseconds): of its
// repetitions when they are asked for, else of its one run.
class KernelTable : public TableReporter {
 protected:
  // With repetitions, only "min" aggregates are kept; without them, the one iteration run is kept;
  // failed runs are dropped either way.
  void Keep(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !fastest)) continue;
      const std::string name = run.run_name.function_name;
      const size_t slash = name.find('/');
      // The adjusted time is in the run's own unit, so dividing by that unit's multiplier gives
      // seconds and 1e3 gives ms: 2,500,000 ns becomes 2.5 ms.
      const double time =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      const auto [at, added] = times_[name.substr(0, slash)].emplace(name.substr(slash + 1), time);
      // A second time for the same cell keeps the smaller of the two.
      if (!added) at->second = std::min(at->second, time);
    }
  }

  // Rows come out in the map's alphabetical order, and columns in this fixed order whatever was
  // registered.
  void PrintTable(std::ostream& out) const override {
    const char* columns[] = {"ours-scalar", "ours-sse2", "ours-avx2",
                             "ours-avx512", "sdl2",      "pixman"};
    char cell[96];
    std::snprintf(cell, sizeof cell, "\n%-22s", "ms, fastest run");
    out << cell;
    for (const char* column : columns) {
      std::snprintf(cell, sizeof cell, "%12s", column);
      out << cell;
    }
    std::snprintf(cell, sizeof cell, "%14s%14s\n", "sdl2/ours", "pixman/ours");
    out << cell;
    for (const auto& [row, times] : times_) {
      std::snprintf(cell, sizeof cell, "%-22s", row.c_str());
      out << cell;
      // Holds the fastest of our levels; times are positive, so 0 means no level of ours has a
      // time yet.
      double best = 0;
      for (const char* column : columns) {
        const auto found = times.find(column);
        if (found == times.end()) {
          std::snprintf(cell, sizeof cell, "%12s", "-");
        } else {
          std::snprintf(cell, sizeof cell, "%12.4f", found->second);
          // rfind at position 0 is a prefix test, so only the "ours-" columns count towards the
          // best.
          if (std::string(column).rfind("ours", 0) == 0 && (best == 0 || found->second < best))
            best = found->second;
        }
        out << cell;
      }
      for (const char* other : {"sdl2", "pixman"}) {
        const auto found = times.find(other);
        // A ratio needs both the other library's time and one of ours; the subtract row prints "-"
        // in both ratio columns.
        if (found == times.end() || best == 0)
          std::snprintf(cell, sizeof cell, "%14s", "-");
        else
          std::snprintf(cell, sizeof cell, "%13.1fx", found->second / best);
        out << cell;
      }
      out << "\n";
    }
  }

 private:
  // Row name, then column name, then the fastest time in ms.
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Registering after Initialize lets the kernel selection be probed before any benchmark runs.
  Register();
  KernelTable reporter;
  // The table reporter stands in for the display reporter, forwarding every run to the one the
  // flags choose and keeping its own copy for the table.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
