// A window of the test process itself, with title properties of any bytes.
//
// Made with raw xcb so that its title properties can hold any bytes; _NET_WM_PID names the test
// process.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zumi::x11test {

class TestWindow {
 public:
  // Maps a window on $DISPLAY with _NET_WM_NAME (UTF8_STRING) and WM_NAME (STRING) set to the
  // given bytes when present.
  TestWindow(std::optional<std::string> netWmName, std::optional<std::string> wmName);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  std::uint32_t id() const { return window_; }

 private:
  xcb_atom_t atom(const std::string& name);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_NONE;
};

}  // namespace zumi::x11test
