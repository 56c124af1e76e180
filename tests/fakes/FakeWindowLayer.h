// A window layer whose windows and availability the test sets and whose requests it reads back.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/WindowLayer.h"

namespace zumi::fake {

class FakeWindowLayer final : public WindowLayer {
 public:
  struct Request {
    std::string verb;  // "activate" or "unminimize"
    std::uint64_t window = 0;
    double timeoutSec = 0;
    friend bool operator==(const Request&, const Request&) = default;
  };

  LayerWindows windows() override {
    ++reads;
    if (status != LayerStatus::ok) return {status, {}};
    return {LayerStatus::ok, shown};
  }
  // Requests for a window the layer shows take effect when `honoured`: activating un-minimises
  // the window and makes it the only active one; un-minimising un-minimises it.
  LayerStatus activate(std::uint64_t window, double timeoutSec) override {
    return request("activate", window, timeoutSec);
  }
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override {
    return request("unminimize", window, timeoutSec);
  }
  void setChangeHandler(std::function<void()> handler) override { changed = std::move(handler); }
  // Records the wait and runs `onWait` (a change the desktop makes meanwhile) when set; without
  // it nothing changes, and the wait takes its whole time, as a real layer's would.
  bool waitForChange(double timeoutSec) override {
    waits.push_back(timeoutSec);
    if (onWait) return onWait();
    std::this_thread::sleep_for(std::chrono::duration<double>(timeoutSec));
    return false;
  }
  LayerAvailability availability() override { return {status, explanation}; }

  LayerWindow* find(std::uint64_t id) {
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [id](const LayerWindow& window) { return window.id == id; });
    return found == shown.end() ? nullptr : &*found;
  }

  std::vector<LayerWindow> shown;
  LayerStatus status = LayerStatus::ok;
  std::string explanation;
  bool honoured = true;
  std::function<bool()> onWait;
  std::function<void()> changed;
  std::vector<Request> requests;
  std::vector<double> waits;
  int reads = 0;

 private:
  LayerStatus request(const std::string& verb, std::uint64_t window, double timeoutSec) {
    requests.push_back({verb, window, timeoutSec});
    if (status != LayerStatus::ok) return status;
    LayerWindow* target = find(window);
    if (target == nullptr) return LayerStatus::noWindow;
    if (!honoured) return LayerStatus::ok;
    target->minimized = false;
    if (verb == "activate") {
      for (LayerWindow& other : shown) other.active = other.id == window;
    }
    return LayerStatus::ok;
  }
};

}  // namespace zumi::fake
