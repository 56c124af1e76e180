// The project's GNOME Shell extension as the desktop's assembly uses it: its window layer and,
// when it answered at start-up, the strip in the top bar.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Defaults.h"
#include "platform/StatusBar.h"
#include "platform/WindowLayer.h"

namespace zumi {

class GnomeSession {
 public:
  // `defaults` keeps the strip's settings; it is first read when the top bar is asked for.
  // `explain` shows the program's alert.
  GnomeSession(Defaults& defaults, std::function<void(const std::string&)> explain);
  ~GnomeSession();
  GnomeSession(const GnomeSession&) = delete;
  GnomeSession& operator=(const GnomeSession&) = delete;

  // The editor's windows as the extension lists them.
  WindowLayer& layer();
  // Whether the extension's layer serves window detection in this session.
  bool serves() const;
  // Explains the extension and turns it on when it is installed but off.
  void offer();
  // The strip in the top bar, when the extension answered at start-up; null otherwise.
  StatusBar* topBar();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zumi
