// The kernel sets each level's file defines; kernels_select.cpp picks one.
#pragma once

#include "platform/render/kernels.h"

namespace kit {

extern const RenderKernels kScalarKernels;

}  // namespace kit
