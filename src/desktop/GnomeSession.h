// The project's GNOME Shell extension as the desktop's assembly uses it: its window layer and the
// strip in the top bar, while the extension answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/StripSurface.h"
#include "platform/WindowLayer.h"

namespace zumi {

class GnomeSession {
 public:
  // `explain` shows the program's alert. The session bus is connected in the background.
  explicit GnomeSession(std::function<void(const std::string&)> explain);
  ~GnomeSession();
  GnomeSession(const GnomeSession&) = delete;
  GnomeSession& operator=(const GnomeSession&) = delete;

  // The editor's windows as the extension lists them.
  WindowLayer& layer();
  // Whether the extension answers on the session bus now.
  bool answers() const;
  // Whether the extension's layer serves window detection in this session now.
  bool serves() const;
  // Called on the event loop when the extension comes onto the bus or leaves it.
  void setChangeHandler(std::function<void()> changed);
  // Explains the extension and turns it on when it is installed but off.
  void offer();
  // Strips in the top bar, shown through the extension; to be used while it answers.
  StripSurfaces& topBar();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zumi
