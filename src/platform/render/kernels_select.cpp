// Chooses the kernel set once, from what the processor supports.
#include "platform/render/kernels_impl.h"

namespace kit {

namespace {

const RenderKernels*& Active() {
  static const RenderKernels* active = KernelsFor(BestSimdLevel());
  return active;
}

}  // namespace

const RenderKernels* KernelsFor(SimdLevel level) {
  return level == SimdLevel::kScalar ? &kScalarKernels : nullptr;
}

SimdLevel BestSimdLevel() {
  return SimdLevel::kScalar;
}

const RenderKernels& Kernels() {
  return *Active();
}

bool UseSimdLevel(SimdLevel level) {
  const RenderKernels* kernels = KernelsFor(level);
  if (kernels == nullptr) return false;
  Active() = kernels;
  return true;
}

}  // namespace kit
