// Which of SDL's video drivers may open the game's window. Left to itself,
// SDL falls back to drivers that draw nowhere when there is no display, and
// the game would run on unseen.
#pragma once

#include <string>

namespace kit {

// SDL's driver list for the environment given: the user's own choice
// (SDL_VIDEODRIVER) as it is, else the window systems whose variables are
// set, X first. Empty when there is no display to open a window on.
std::string VideoDriversFor(const char* chosen, const char* display, const char* waylandDisplay);

// The one line that says why no window can be opened.
constexpr const char* kNoDisplayMessage =
    "No display to open the game's window on: set DISPLAY (an X server, for example "
    "DISPLAY=:0) or WAYLAND_DISPLAY";

}  // namespace kit
