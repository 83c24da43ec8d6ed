#include "platform/backend.h"

#include <utility>

#include "platform/kit_internal.h"
#include "platform/log.h"

namespace kit {

namespace {

std::unique_ptr<Backend>& Active() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

}  // namespace

void UseBackend(std::unique_ptr<Backend> backend) {
  // The running backend owns the window and the device; it must be closed
  // before it is dropped.
  if (KitRunning()) {
    LogLine("backend changed while the kit runs: shutting the kit down first");
    ShutdownKit();
  }
  Active() = std::move(backend);
  ResetMillisecondTick();
}

Backend* ActiveBackend() {
  return Active().get();
}

}  // namespace kit
