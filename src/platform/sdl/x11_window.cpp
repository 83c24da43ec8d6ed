/*
 * Reaches past SDL to the X server behind the game's window. FindX11Window takes the Xlib display
 * and window out of SDL's window-manager info, and each public call does nothing, or returns
 * false, when that lookup fails, as it does off X. The size query and the display-covering move
 * both go through that lookup. The move happens only when no window manager names itself on the
 * root window. EndAtOnceWhenDisplayLost swaps Xlib's I/O error handler for one that logs a line
 * and leaves through _Exit.
 */
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/log.h"

namespace kit {

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

bool FindX11Window(SDL_Window* window, X11Window* out) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version field filled in with SDL's own version before it will
  // answer.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  return true;
}

// A window manager that follows the desktop conventions names itself on the
// root window; one that does not is told our request as any other and
// decides as it likes.
bool HasWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &left, &data);
  if (data != nullptr) XFree(data);
  // A window manager counts as present only when the check property holds exactly one window.
  return status == Success && type == XA_WINDOW && count == 1;
}

int DisplayLost(Display* display) {
  LogLine("The connection to the X display %s was lost: the game ends", DisplayString(display));
  // _Exit skips atexit handlers and static destructors, so nothing touches the dead connection
  // afterwards.
  std::_Exit(1);
}

}  // namespace

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  X11Window x11;
  XWindowAttributes attributes;
  if (!FindX11Window(window, &x11) ||
      XGetWindowAttributes(x11.display, x11.window, &attributes) == 0) {
    return false;
  }
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

void CoverDisplayWithoutWindowManager(SDL_Window* window) {
  X11Window x11;
  SDL_Rect bounds;
  if (!FindX11Window(window, &x11) || HasWindowManager(x11.display) ||
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
    return;
  }
  XMoveResizeWindow(x11.display, x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  XFlush(x11.display);
}

void EndAtOnceWhenDisplayLost() {
  XSetIOErrorHandler(DisplayLost);
}

}  // namespace kit
