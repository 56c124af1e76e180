// Where requests to the running instance come from on this desktop: the program's bus interface
// and the global shortcut (the desktop portal's, else an X11 key grab).
#pragma once

#include <QSocketNotifier>
#include <memory>
#include <string>

#include "backends/qt/QtPortalShortcut.h"
#include "backends/qt/QtProgramBus.h"
#include "backends/x11/X11KeyGrab.h"
#include "platform/Requests.h"

namespace zumi {

class DesktopRequests final : public Requests {
 public:
  DesktopRequests();
  ~DesktopRequests() override;

  void listen(RequestHandlers handlers) override;
  std::string jumpShortcut() override;

 private:
  void nextWaiting();
  // Without a portal: the key grabbed on X11, given up quietly when another program holds it.
  void grabOnX11();

  RequestHandlers handlers_;
  std::unique_ptr<QtProgramBus> bus_;
  std::unique_ptr<QtPortalShortcut> portal_;
  std::unique_ptr<X11KeyGrab> grab_;
  std::unique_ptr<QSocketNotifier> grabNotifier_;
};

}  // namespace zumi
