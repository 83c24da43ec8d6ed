// What only the X server knows about the game's window. SDL believes a
// full-screen window has the size of its display as soon as it asks for
// it, but on an X server without a window manager nobody acts on that
// request: the window keeps its first size.
#pragma once

#include <SDL.h>

namespace kit {

// The size the X server gives the window; false when the window is not an
// X window.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

// Makes a full-screen window cover its display when no window manager is
// there to do it; does nothing under a window manager or off X.
void CoverDisplayWithoutWindowManager(SDL_Window* window);

// Ends the game at once, with status 1 and one log line, when the
// connection to the X server is lost. Xlib's own handler calls exit(), whose
// clean-up closes the window over the dead connection and spins there for
// good.
void EndAtOnceWhenDisplayLost();

}  // namespace kit
