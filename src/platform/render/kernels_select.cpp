// Chooses the kernel set once, from what the processor supports.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/log.h"
#include "platform/render/kernels_impl.h"

namespace kit {

namespace {

// Returns null where this build has no such kernels or the processor lacks the instructions they
// need; the scalar set is always available.
const RenderKernels* Lookup(SimdLevel level) {
  switch (level) {
#if defined(__x86_64__) || defined(__i386__)
    case SimdLevel::kSse2:
      return __builtin_cpu_supports("sse2") ? &kSse2Kernels : nullptr;
    case SimdLevel::kAvx2:
      return __builtin_cpu_supports("avx2") ? &kAvx2Kernels : nullptr;
    case SimdLevel::kAvx512:
      // The AVX-512 kernels use byte and word instructions, so both features must be present.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                 ? &kAvx512Kernels
                 : nullptr;
#endif
    case SimdLevel::kScalar:
      return &kScalarKernels;
    default:
      return nullptr;
  }
}

constexpr struct {
  const char* name;
  SimdLevel level;
} kNames[] = {{"scalar", SimdLevel::kScalar},
              {"sse2", SimdLevel::kSse2},
              {"avx2", SimdLevel::kAvx2},
              {"avx512", SimdLevel::kAvx512}};

// A null value or any name not in kNames gives nullopt; the match is exact and case-sensitive.
std::optional<SimdLevel> LevelNamed(const char* value) {
  for (const auto& named : kNames)
    if (value != nullptr && std::strcmp(value, named.name) == 0) return named.level;
  return std::nullopt;
}

// Read once a run; a name that is not taken must not pass unseen.
const RenderKernels* KernelsFromEnvironment() {
  const char* value = std::getenv("KORVANTH_RENDER_KERNELS");
  const std::optional<SimdLevel> named = LevelNamed(value);
  // Example: "avx512" on a processor with AVX2 but no AVX-512 gives named = kAvx512 and level =
  // kAvx2, so the second message is logged and the AVX2 kernels draw.
  const SimdLevel level = SimdLevelFor(value);
  if (value != nullptr && !named) {
    LogLine(
        "KORVANTH_RENDER_KERNELS=\"%s\" names no kernels (scalar, sse2, avx2, avx512): "
        "the %s kernels draw instead",
        value, SimdLevelName(level));
  } else if (named && *named != level) {
    LogLine(
        "KORVANTH_RENDER_KERNELS=\"%s\": this processor lacks them: the %s kernels draw instead",
        value, SimdLevelName(level));
  }
  // Never null: SimdLevelFor gives either a named level that Lookup accepted or BestSimdLevel,
  // which ends at the scalar set.
  return Lookup(level);
}

const RenderKernels*& Active() {
  // The environment is read on the first call only; returning a reference lets UseSimdLevel
  // replace the set afterwards.
  static const RenderKernels* active = KernelsFromEnvironment();
  return active;
}

}  // namespace

const RenderKernels* KernelsFor(SimdLevel level) {
  return Lookup(level);
}

SimdLevel BestSimdLevel() {
  // Tries the widest set first, so the first one the processor supports wins.
  for (SimdLevel level : {SimdLevel::kAvx512, SimdLevel::kAvx2, SimdLevel::kSse2})
    if (Lookup(level) != nullptr) return level;
  return SimdLevel::kScalar;
}

const RenderKernels& Kernels() {
  return *Active();
}

SimdLevel SimdLevelFor(const char* value) {
  const std::optional<SimdLevel> named = LevelNamed(value);
  return named && Lookup(*named) != nullptr ? *named : BestSimdLevel();
}

const char* SimdLevelName(SimdLevel level) {
  for (const auto& named : kNames)
    if (named.level == level) return named.name;
  return "";
}

bool UseSimdLevel(SimdLevel level) {
  const RenderKernels* kernels = Lookup(level);
  // An unavailable level leaves the active set as it was.
  if (kernels == nullptr) return false;
  Active() = kernels;
  return true;
}

}  // namespace kit
