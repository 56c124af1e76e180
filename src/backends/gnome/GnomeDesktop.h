// Whether the session is GNOME's, and when the extension's window layer is the one to use there.
#pragma once

namespace zumi {

// Whether XDG_CURRENT_DESKTOP (a colon-separated list such as "ubuntu:GNOME") names GNOME.
bool isGnomeDesktop(const char* currentDesktop);

// Whether the extension's layer serves window detection: while the extension answers, and in a
// GNOME Wayland session even while it does not, since no other layer sees the editor's native
// windows there; detection then counts as not possible and asking for it offers the extension.
bool extensionLayerServes(bool extensionAnswers, const char* currentDesktop,
                          const char* waylandDisplay);

}  // namespace zumi
