// The settings reader over any bytes: every kind takes what it can and a
// key configuration never ends with an entry that cannot be held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "core/input.h"
#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const uint32_t kind : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
    ResetSettingsState();
    ResetInputState();
    ApplyDataFileBytes(kind, data, size);
    for (const auto& slot : g_KeyConfig) {
      for (const int32_t mask : slot) {
        if (mask == 0) std::abort();
      }
    }
  }
  return 0;
}
