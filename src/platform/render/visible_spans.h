// Unscaled drawing passes over the long fully transparent stretches of a
// picture's rows: such pixels leave the target as it was whatever the
// blend mode, amount, tint or key, so leaving them out changes nothing.
// A head-up display frame drawn over the whole screen is mostly such
// stretches.
#pragma once

#include <cstdint>

#include "platform/render/image.h"
#include "platform/render/kernels.h"

namespace kit {

// Makes the picture's spans ready for an unscaled draw, on the thread that
// issues the draw and before the draw reads them. A picture changed since
// its last draw is drawn whole once more first: one drawn into every frame
// is never scanned.
void PrepareVisibleSpans(Image& picture);

// Blends pixels x .. x + n - 1 of the picture's row `row` onto dst, leaving
// out the stretches its spans skip when they are up to date.
void BlendVisibleRow(uint32_t* dst, const Image& picture, int row, int x, int n,
                     const BlendParams& blend);

}  // namespace kit
