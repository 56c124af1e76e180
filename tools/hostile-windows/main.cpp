// hostile-windows COUNT BYTES PID [CHURN_MS]: maps COUNT windows on $DISPLAY whose _NET_WM_PID is
// PID and whose _NET_WM_NAME and WM_NAME are BYTES bytes long; with CHURN_MS, rewrites one
// window's titles (in turn) every CHURN_MS milliseconds. Runs until it is killed.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blocks for one round trip to the server. Passing 0 for only-if-exists makes the server create a
// missing name, so XCB_ATOM_NONE comes back only when there is no reply. The reply is heap memory
// owned by the caller, hence the free.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return found;
}

// A title of `bytes` bytes, different for each window and each rewrite.
std::string title(std::size_t bytes, unsigned window, unsigned round) {
  std::string text = "hostile " + std::to_string(window) + "." + std::to_string(round) + " ";
  // Cuts as well as pads: for window 3, round 0, the 12-byte prefix gains eight x at 20 bytes, but
  // at 7 only "hostile" is left.
  text.resize(bytes, 'x');
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: hostile-windows COUNT BYTES PID [CHURN_MS]\n");
    return 2;
  }
  const unsigned count = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const std::size_t bytes = std::strtoul(argv[2], nullptr, 10);
  const std::uint32_t pid = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const long churnMs = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t netWmPid = atom(connection, "_NET_WM_PID");
  const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
  // A property of 1 MiB is larger than one request may be: it is written in parts.
  const std::size_t part =
      std::max<std::size_t>(4096, (xcb_get_maximum_request_length(connection) - 64) * 4);
  // The request limit counts 4-byte units, and 64 of them are kept back for the request's own
  // fields. With a limit of 65535 units a part is 261884 bytes, so a 1 MiB title takes five
  // requests, the last of 1040 bytes.
  const auto setTitles = [&](xcb_window_t window, const std::string& text) {
    for (const xcb_atom_t property : {netWmName, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
      const xcb_atom_t type = property == netWmName ? utf8 : xcb_atom_t{XCB_ATOM_STRING};
      // The `at == 0` test lets an empty title through once, so the property is still written,
      // with length 0.
      for (std::size_t at = 0; at < text.size() || at == 0; at += part) {
        const std::size_t length = std::min(part, text.size() - at);
        // The first part replaces the old title and later parts append, so they must be sent in
        // order.
        xcb_change_property(connection, at == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND,
                            window, property, type, 8, static_cast<std::uint32_t>(length),
                            text.data() + at);
        if (text.empty()) break;
      }
    }
  };
  std::vector<xcb_window_t> windows;
  for (unsigned i = 0; i < count; ++i) {
    const xcb_window_t window = xcb_generate_id(connection);
    // Windows overlap in rows of ten: window 23 lands at x 110, y 100.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<std::int16_t>(20 + (i % 10) * 30),
                      static_cast<std::int16_t>(40 + (i / 10) * 30), 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmPid, XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    // Set before mapping, so the titles and PID are already there when a window manager learns of
    // the window.
    setTitles(window, title(bytes, i, 0));
    xcb_map_window(connection, window);
    windows.push_back(window);
  }
  // xcb buffers requests; without a flush some might never reach the server.
  xcb_flush(connection);
  std::printf("%u windows mapped\n", count);
  std::fflush(stdout);
  for (unsigned round = 1;; ++round) {
    if (churnMs <= 0) {
      // Staying alive keeps the connection open; the server destroys the windows once it closes.
      std::this_thread::sleep_for(std::chrono::hours(1));
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(churnMs));
    // With three windows, rounds 1, 2, 3 rewrite windows 1, 2, 0.
    setTitles(windows[round % windows.size()], title(bytes, round % count, round));
    xcb_flush(connection);
    if (xcb_connection_has_error(connection) != 0) return 1;
  }
}
