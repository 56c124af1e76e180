// What other programs and the desktop ask of the running instance: the program's own bus
// interface and a global shortcut.
#pragma once

#include <functional>
#include <string>

namespace zumi {

struct RequestHandlers {
  // Bring forward the window of the next agent waiting for its user.
  std::function<void()> nextWaiting;
  // Bring forward the window of the project at `folder`.
  std::function<void(const std::string& folder)> open;
};

class Requests {
 public:
  virtual ~Requests() = default;
  virtual void listen(RequestHandlers handlers) = 0;
  // The key that asks for the jump, as the user reads it ("Super+Shift+Z"); empty when no key
  // is known to do it.
  virtual std::string jumpShortcut() = 0;
};

}  // namespace zumi
