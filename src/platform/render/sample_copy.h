// The sample copies scaled and turned drawing reads (see SampleCopy).
#pragma once

#include <cstdint>

#include "platform/render/image.h"
#include "platform/render/kernels.h"

namespace kit {

// The image's copy for drawing with or without the colour key, made or
// remade when the pixels or the key changed since it was made: texels for
// nearest sampling, 2 x 2 blocks for bilinear sampling.
SampleSource SampleSourceFor(Image& image, bool colorKey, uint32_t key, bool bilinear);

// The shape of the copy SampleSourceFor last made ready for these settings.
const SampleShape& SampleShapeOf(const Image& image, bool colorKey, bool bilinear);

}  // namespace kit
