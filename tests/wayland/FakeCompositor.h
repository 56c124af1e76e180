// A compositor double for tests: offers the foreign-toplevel manager and a seat on a private
// socket, lists the toplevels the test creates, and acts on the requests it receives.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_display;
struct wl_protocol_logger;
struct wl_resource;
struct wl_global;

namespace zumi::wltest {

// The protocol's state values.
inline constexpr std::uint32_t kMaximized = 0;
inline constexpr std::uint32_t kMinimized = 1;
inline constexpr std::uint32_t kActivated = 2;

struct CompositorOptions {
  bool offerManager = true;
  std::uint32_t managerVersion = 3;
  // Whether activation and un-minimising requests take effect (they are recorded either way).
  bool honourRequests = true;
};

// Runs its own event loop on a thread; every method may be called from the test's thread.
class FakeCompositor {
 public:
  // Listens on `socketPath`.
  FakeCompositor(std::string socketPath, CompositorOptions options = {});
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  bool listening() const { return listening_; }

  // A new toplevel, announced to every bound manager; returns its number.
  int add(const std::string& title, const std::string& appId, std::vector<std::uint32_t> states);
  void setStates(int toplevel, std::vector<std::uint32_t> states);
  void setTitle(int toplevel, const std::string& title);
  void close(int toplevel);
  std::vector<std::uint32_t> states(int toplevel);
  // The requests received, as "activate <title>" (with a seat), "unset_minimized <title>" …, in
  // the order they came.
  std::vector<std::string> requests();
  // How many requests of any kind (a round trip's sync among them) have arrived so far.
  std::size_t requestCount() const { return received_; }
  // A frozen compositor reads nothing and answers nothing until thawed.
  void freeze(bool frozen);

 private:
  struct Toplevel {
    std::string title;
    std::string appId;
    std::vector<std::uint32_t> states;
    std::vector<wl_resource*> handles;
  };
  struct Calls;

  void run();
  void announce(int id, wl_resource* manager);
  void send(int id, wl_resource* handle);
  void sendAll(int id);
  void activateOnly(int id);

  std::string socketPath_;
  CompositorOptions options_;
  wl_display* display_ = nullptr;
  wl_protocol_logger* logger_ = nullptr;  // counts the requests received
  std::vector<wl_resource*> managers_;
  std::map<int, Toplevel> toplevels_;
  std::vector<std::string> requests_;
  int lastId_ = 0;
  bool listening_ = false;
  bool frozen_ = false;
  bool running_ = true;
  std::atomic<std::size_t> received_{0};
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace zumi::wltest
