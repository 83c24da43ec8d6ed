// The kernel sets each level's file defines; kernels_select.cpp picks one.
#pragma once

#include <type_traits>

#include "platform/kit.h"
#include "platform/render/kernels.h"

namespace kit {

// The vector kernels are made for each blend mode, and with and without
// tint and key, so that none tests them per pixel. These call `pick` with
// the mode (BLEND_ALPHA for BLEND_ALPHA and anything else), and with a flag,
// as compile-time constants.
template <class Pick>
void WithMode(int mode, Pick&& pick) {
  switch (mode) {
    case BLEND_ADD:
      return pick(std::integral_constant<int, BLEND_ADD>{});
    case BLEND_SUBTRACT:
      return pick(std::integral_constant<int, BLEND_SUBTRACT>{});
    case BLEND_MULTIPLY:
      return pick(std::integral_constant<int, BLEND_MULTIPLY>{});
    default:
      return pick(std::integral_constant<int, BLEND_ALPHA>{});
  }
}

template <class Pick>
void WithFlag(bool flag, Pick&& pick) {
  if (flag) return pick(std::true_type{});
  pick(std::false_type{});
}

extern const RenderKernels kScalarKernels;
#if defined(__x86_64__) || defined(__i386__)
extern const RenderKernels kSse2Kernels;
extern const RenderKernels kAvx2Kernels;
extern const RenderKernels kAvx512Kernels;
#endif

}  // namespace kit
