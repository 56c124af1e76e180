// The project's GNOME Shell extension as the desktop's assembly uses it: window detection that
// prefers the extension while it answers, and running applications whose windows it lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Defaults.h"
#include "platform/StatusBar.h"
#include "platform/Workspace.h"

namespace zumi {

class GnomeSession {
 public:
  // `fallback` answers while the extension does not; `explain` shows the program's alert;
  // `defaults` keeps the strip's settings.
  GnomeSession(Accessibility& fallback, std::function<void(const std::string&)> explain,
               Defaults& defaults);
  ~GnomeSession();
  GnomeSession(const GnomeSession&) = delete;
  GnomeSession& operator=(const GnomeSession&) = delete;

  Accessibility& accessibility();
  // The processes as applications whose windows come from the extension, while it answers;
  // the processes unchanged otherwise.
  std::vector<std::shared_ptr<RunningApplication>> applications(
      std::vector<std::shared_ptr<RunningApplication>> processes);
  bool extensionAnswers() const;
  // The strip in the top bar, when the extension answered at start-up; null otherwise.
  StatusBar* topBar();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace zumi
