#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace kit {

namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void IgnoreError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// SDL loads the library by this name itself; both loads share one library
// and with it the handler. The handle stays open so the handler stays set.
void QuietAlsa() {
  static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&IgnoreError);
}

}  // namespace kit
