/*
 * Picks SDL's video drivers. A set choice is used as it is; otherwise the list is built from
 * whichever display variables are set, X before Wayland.
 */
#include "platform/sdl/video_drivers.h"

namespace kit {

namespace {

bool IsSet(const char* variable) {
  return variable != nullptr && variable[0] != '\0';
}

}  // namespace

std::string VideoDriversFor(const char* chosen, const char* display, const char* waylandDisplay) {
  if (IsSet(chosen)) return chosen;
  std::string drivers;
  if (IsSet(display)) drivers = "x11";
  // With both set the list reads x11,wayland; with only one set, it is that driver's name alone.
  if (IsSet(waylandDisplay)) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace kit
