// The kernel sets each level's file defines; kernels_select.cpp picks one.
#pragma once

#include "platform/render/kernels.h"

namespace kit {

extern const RenderKernels kScalarKernels;
#if defined(__x86_64__) || defined(__i386__)
extern const RenderKernels kSse2Kernels;
extern const RenderKernels kAvx2Kernels;
extern const RenderKernels kAvx512Kernels;
#endif

}  // namespace kit
