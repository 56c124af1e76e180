// The X display probe: one connection, opened and closed.
#include "backends/x11/DisplayProbe.h"

#include <xcb/xcb.h>

namespace zumi {

bool displayOpens(const std::string& name) {
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
}

}  // namespace zumi
