// Requests from other programs held in memory: a test asks as the bus or a shortcut would.
#pragma once

#include <string>

#include "platform/Requests.h"

namespace zumi::fake {

class FakeRequests final : public Requests {
 public:
  void listen(RequestHandlers listened) override { handlers = std::move(listened); }
  std::string jumpShortcut() override { return shortcut; }

  void askNextWaiting() {
    if (handlers.nextWaiting) handlers.nextWaiting();
  }
  void askOpen(const std::string& folder) {
    if (handlers.open) handlers.open(folder);
  }

  RequestHandlers handlers;
  std::string shortcut = "Super+Shift+Z";
};

}  // namespace zumi::fake
