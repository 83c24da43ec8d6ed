// Whether the game may run or must stand still, from the window's events.
// The game holds while the window is minimised or hidden, or has lost the
// focus it once had. A window that never had focus never holds for it: a
// bare X server or the dummy video driver may never give one.
#pragma once

namespace kit {

class WindowActivity {
 public:
  void Shown() { hidden_ = false; }
  void Hidden() { hidden_ = true; }
  void Minimised() { minimised_ = true; }
  void Restored() { minimised_ = false; }
  void FocusGained() {
    focused_ = true;
    hadFocus_ = true;
  }
  void FocusLost() { focused_ = false; }
  void Closed() { closed_ = true; }

  bool IsClosed() const { return closed_; }
  // True while the game must wait; never once the window has closed.
  bool MustHold() const { return !closed_ && (hidden_ || minimised_ || (hadFocus_ && !focused_)); }

 private:
  bool hidden_ = false;
  bool minimised_ = false;
  bool focused_ = false;
  bool hadFocus_ = false;
  bool closed_ = false;
};

}  // namespace kit
