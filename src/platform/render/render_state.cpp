/*
 * Keeps the renderer's drawing state in one shared record. The kit.h operations at the bottom
 * check or clamp their arguments and write the record. DrawTarget and the blend builders read it,
 * and both builders start from BaseBlend.
 */
#include "platform/render/render_state.h"

#include <algorithm>

#include "platform/kit.h"

namespace kit {

namespace {

struct RenderState {
  int target = DRAW_TARGET_BACK_BUFFER;
  int blendMode = BLEND_NONE;
  int blendAmount = 255;  // -1 stands for every negative amount: nothing drawn
  uint32_t tint = 0xFFFFFF;
  uint32_t colorKey = 0x00FF00;
  bool smooth = false;
};

RenderState& State() {
  // Made on first use; ResetRenderState overwrites it whole.
  static RenderState state;
  return state;
}

uint32_t PackRgb(int r, int g, int b) {
  // Out-of-range parts are clamped, not refused: PackRgb(300, -5, 128) gives 0xFF0080.
  auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

bool BaseBlend(BlendParams* out) {
  const RenderState& state = State();
  if (state.blendMode == BLEND_NONE) {
    // Blend none still blends by the picture's own alpha, at full amount.
    out->mode = BLEND_ALPHA;
    out->amount = 255;
    return true;
  }
  // Amount 0, and -1 for any negative amount, draw nothing.
  if (state.blendAmount <= 0) return false;
  out->mode = state.blendMode;
  out->amount = static_cast<uint32_t>(state.blendAmount);
  return true;
}

}  // namespace

void ResetRenderState() {
  State() = RenderState{};
}

Image& DrawTarget() {
  RenderState& state = State();
  if (state.target != DRAW_TARGET_BACK_BUFFER) {
    if (Image* image = ImageToDraw(state.target)) return *image;
    // A deleted target is forgotten, so later calls skip the lookup.
    state.target = DRAW_TARGET_BACK_BUFFER;
  }
  return BackBufferToDraw();
}

void MarkDrawn(Image& target) {
  // Only images' revisions are compared by the sample copies and visible spans.
  if (&target != &BackBufferToDraw()) ++target.revision;
}

bool SmoothScaling() {
  return State().smooth;
}

uint32_t ColorKey() {
  return State().colorKey;
}

bool PictureBlend(bool colorKey, BlendParams* out) {
  if (!BaseBlend(out)) return false;
  out->tint = State().tint;
  out->keyed = colorKey;
  out->key = State().colorKey;
  return true;
}

bool ShapeBlend(BlendParams* out) {
  if (!BaseBlend(out)) return false;
  // White leaves a colour as it is, since Div255(s * 255) is s.
  out->tint = 0xFFFFFF;
  out->keyed = false;
  return true;
}

}  // namespace kit

int SetDrawTarget(int target) {
  if (target != DRAW_TARGET_BACK_BUFFER && kit::ImageToDraw(target) == nullptr) return -1;
  kit::State().target = target;
  return 0;
}

int SetColorKey(int r, int g, int b) {
  kit::State().colorKey = kit::PackRgb(r, g, b);
  return 0;
}

// The kit's amounts run 0..255; anything below draws nothing, anything above
// draws at full strength. Blend none ignores the amount.
int SetBlendMode(int mode, int amount) {
  if (mode < BLEND_NONE || mode > BLEND_MULTIPLY) return -1;
  kit::State().blendMode = mode;
  kit::State().blendAmount = std::clamp(amount, -1, 255);
  return 0;
}

int SetDrawTint(int r, int g, int b) {
  kit::State().tint = kit::PackRgb(r, g, b);
  return 0;
}

int SetSmoothScaling(int smooth) {
  kit::State().smooth = smooth != 0;
  return 0;
}
