// Turning the project's GNOME Shell extension on from the program, through the shell's own
// org.gnome.Shell.Extensions interface, with one explanation of what it does.
#pragma once

#include <QDBusConnection>
#include <functional>
#include <optional>
#include <string>

namespace zumi {

class GnomeExtensionOffer {
 public:
  // `explain` shows a text to the user (the program's alert); `wayland`: a Wayland session.
  GnomeExtensionOffer(std::function<void(const std::string&)> explain, bool wayland,
                      QDBusConnection bus = QDBusConnection::sessionBus());

  // Explains what the extension does and what is needed, and turns it on when it is installed
  // and off. True when it asked the shell to turn it on and the shell agreed.
  bool offer();

 private:
  std::optional<int> shellState();
  bool filesInstalled() const;
  bool enable();

  std::function<void(const std::string&)> explain_;
  bool wayland_;
  QDBusConnection bus_;
};

}  // namespace zumi
