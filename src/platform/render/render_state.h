// The renderer's drawing state: draw target, blend mode and amount, tint,
// colour key and sampling, as the state operations of kit.h set them.
#pragma once

#include <cstdint>

#include "platform/render/image.h"
#include "platform/render/kernels.h"

namespace kit {

// Blend none at full amount, neutral tint, pure green key, nearest
// sampling, drawing to the back buffer. The kit core calls it at StartKit.
void ResetRenderState();

// Where drawing goes: the back buffer, or the selected image while it
// exists (once it is deleted, drawing goes back to the back buffer).
Image& DrawTarget();
// Called after drawing into `target`, so copies made from it are remade.
void MarkDrawn(Image& target);

bool SmoothScaling();
uint32_t ColorKey();

// The blend for a picture (tinted, keyed when asked) or for a line, box,
// circle or pixel (its own colour). False when the amount draws nothing.
bool PictureBlend(bool colorKey, BlendParams* out);
bool ShapeBlend(BlendParams* out);

}  // namespace kit
