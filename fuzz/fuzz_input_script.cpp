// The runner's input script reader over any bytes: a script it takes holds
// only keys and joypad bits it knows on any frame, and one it refuses says
// which line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>

#include "script.h"

namespace {

// The directions and buttons 1-10: the bits a script can name.
constexpr uint32_t kPadBits = PAD_BUTTON_10 * 2 - 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  headless_runner::InputScript script;
  std::string error;
  if (!script.Parse(in, &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (const int frame : {1, 2, 1000, INT32_MAX}) {
    const headless_runner::HeldInput held = script.At(frame);
    for (const uint32_t bits : held.padBits) {
      if ((bits & ~kPadBits) != 0) std::abort();
    }
  }
  return 0;
}
