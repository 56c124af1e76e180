// What the program says and does when asked to turn window detection on under GNOME, from what
// the shell knows of the project's extension.
#pragma once

#include <optional>
#include <string>

namespace zumi {

enum class ExtensionState {
  notInstalled,  // no files, and the shell knows nothing of it
  notLoaded,     // the files are there, but the running shell has not read them
  disabled,      // the shell knows it and it is off
  failed,        // the shell tried it: an error, or not made for this shell's version
  enabled,
};

// `shellState` is the "state" the shell reports for the extension (GNOME Shell's numbers: 1
// enabled, 2 disabled, 3 error, 4 out of date, 5 downloading, 6 initialised, 99 uninstalled),
// absent when the shell does not know it; `filesInstalled` whether its folder is in one of the
// places the shell reads extensions from.
ExtensionState extensionState(std::optional<int> shellState, bool filesInstalled);

struct ExtensionAdvice {
  std::string text;     // the explanation, in the program's voice
  bool enable = false;  // ask the shell to turn the extension on
};

// `wayland`: the session is a Wayland one, where a newly installed extension is seen only after
// a new log-in (an X11 session can restart the shell instead).
ExtensionAdvice extensionAdvice(ExtensionState state, bool wayland);

}  // namespace zumi
