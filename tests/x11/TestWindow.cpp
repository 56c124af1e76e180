// A window of the test process itself.
#include "TestWindow.h"

#include <unistd.h>

#include <cstdlib>

namespace zumi::x11test {

// If the connection fails, returns with window_ still XCB_NONE, so id() is 0; callers can assert
// on that.
TestWindow::TestWindow(std::optional<std::string> netWmName, std::optional<std::string> wmName) {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_) != 0) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // The iterator starts at screen 0, and xcb_connect gave the display's default screen number; for
  // 0 the loop does not run.
  for (int index = 0; index < screenNumber; ++index) xcb_screen_next(&screens);
  window_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 200, 100,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, 0, nullptr);
  const auto pid = static_cast<std::uint32_t>(::getpid());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"),
                      XCB_ATOM_CARDINAL, 32, 1, &pid);
  // An absent title leaves the property unset, which differs from an empty one. The length is
  // passed explicitly, so NUL bytes are kept.
  if (netWmName) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(netWmName->size()),
                        netWmName->data());
  }
  if (wmName) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmName->size()),
                        wmName->data());
  }
  // Mapped last, so the window manager finds the pid and titles already set when it first sees the
  // window. The flush sends the requests xcb has buffered.
  xcb_map_window(connection_, window_);
  xcb_flush(connection_);
}

TestWindow::~TestWindow() {
  // xcb_disconnect must also run after a failed connection, as it frees the connection object;
  // only the window is conditional.
  if (window_ != XCB_NONE) xcb_destroy_window(connection_, window_);
  xcb_flush(connection_);
  xcb_disconnect(connection_);
}

xcb_atom_t TestWindow::atom(const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return value;
}

}  // namespace zumi::x11test
