// A global key on X11 without a desktop portal: Super+Shift+Z grabbed on the root window.
#pragma once

#include <functional>

#include "backends/x11/XConnection.h"

namespace zumi {

class X11KeyGrab {
 public:
  // The key as the user reads it.
  static constexpr const char* kDescription = "Super+Shift+Z";

  explicit X11KeyGrab(std::function<void()> pressed);
  ~X11KeyGrab();
  X11KeyGrab(const X11KeyGrab&) = delete;
  X11KeyGrab& operator=(const X11KeyGrab&) = delete;

  // Grabs the key on a connection of its own; false, quietly, when there is no X display or
  // another program holds the key (with any state of Caps Lock and Num Lock).
  bool grab();
  // The connection to watch for reading while the key is grabbed; -1 otherwise.
  int fd() const;
  // Reads what the server sent and calls `pressed` once per press of the key.
  void dispatch();

 private:
  void release();

  std::function<void()> pressed_;
  XConnection connection_;
  xcb_keycode_t keycode_ = 0;
  bool grabbed_ = false;
};

}  // namespace zumi
