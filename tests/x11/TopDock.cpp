// A panel stand-in for the desktop tests: a dock window along the top of the screen that
// reserves its height (_NET_WM_STRUT_PARTIAL and _NET_WM_STRUT), as a desktop's top panel does.
//   top-dock HEIGHT
// Prints "mapped" once the window is mapped, and stays until it is terminated or its standard
// input closes.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return value;
}

void set(xcb_connection_t* connection, xcb_window_t window, const std::string& property,
         xcb_atom_t type, const std::vector<std::uint32_t>& values) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, property), type,
                      32, static_cast<std::uint32_t>(values.size()), values.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: top-dock HEIGHT\n");
    return 2;
  }
  const auto height = static_cast<std::uint16_t>(std::atoi(argv[1]));
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::uint16_t width = screen->width_in_pixels;

  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t background[] = {0x202020};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                    background);
  const std::string name = "top-dock";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, static_cast<std::uint32_t>(name.size()), name.data());
  set(connection, window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
      {atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")});
  // left, right, top, bottom, then the start and end of each: the top edge, across the screen.
  set(connection, window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL,
      {0, 0, height, 0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(width - 1), 0, 0});
  set(connection, window, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, {0, 0, height, 0});
  xcb_map_window(connection, window);
  xcb_flush(connection);
  std::printf("mapped\n");
  std::fflush(stdout);

  // Until terminated or the standard input closes.
  pollfd in{STDIN_FILENO, POLLIN, 0};
  char byte = 0;
  while (poll(&in, 1, -1) >= 0 && read(STDIN_FILENO, &byte, 1) > 0) {
  }
  xcb_disconnect(connection);
  return 0;
}
