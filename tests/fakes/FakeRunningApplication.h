// A running application whose state the test sets and whose requests it reads back.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/Workspace.h"

namespace zumi::fake {

class FakeRunningApplication final : public RunningApplication {
 public:
  FakeRunningApplication(int pidValue, std::optional<std::string> bundleValue)
      : processId(pidValue), bundle(std::move(bundleValue)) {}

  bool isTerminated() override { return terminated; }
  std::optional<std::string> bundlePath() override { return bundle; }
  int pid() override { return processId; }
  // Accepted requests take effect: unhiding shows it, activating makes it active.
  bool unhide() override {
    ++unhides;
    if (unhideAccepted) hidden = false;
    return unhideAccepted;
  }
  bool activate() override {
    ++activations;
    if (activationAccepted) active = true;
    return activationAccepted;
  }
  bool isActive() override { return active; }
  bool isHidden() override { return hidden; }

  int processId;
  std::optional<std::string> bundle;
  bool terminated = false;
  bool active = false;
  bool hidden = false;
  bool unhideAccepted = true;
  bool activationAccepted = true;
  int unhides = 0;
  int activations = 0;
};

}  // namespace zumi::fake
