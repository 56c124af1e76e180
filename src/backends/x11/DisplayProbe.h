// Whether an X display can be reached before the toolkit is started on it.
#pragma once

#include <string>

namespace zumi {

// Connects to the X display `name` (the default display when empty) and disconnects again;
// true when the server accepted the connection.
bool displayOpens(const std::string& name);

}  // namespace zumi
