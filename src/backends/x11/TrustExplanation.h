// What window detection needs on X11, said to the user who asks to turn it on.
#pragma once

#include <string>

namespace zumi {

// The alert text for the state of the window manager check (an Accessibility error code:
// kAXSuccess, kAXErrorAPIDisabled for no EWMH window manager, anything else for no X server
// that answers): what detection needs, and what is missing now.
std::string trustExplanation(int windowManagerState);

}  // namespace zumi
