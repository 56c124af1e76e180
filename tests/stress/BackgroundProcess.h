// A child process that runs beside a stress test, with counters and a stop flag in memory shared
// with the test, and a bounded child for calls that must not block.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zumi::stress {

// A race between the test and its background process runs until the reader has read this often,
// so that it meets the writer mid-write many times; the deadline only guards against a stuck side
// (a normal run needs a few seconds).
constexpr std::uint64_t kMinRaceReads = 1000;
constexpr auto kRaceDeadline = std::chrono::seconds(60);

// Lives in shared memory: the child counts, the test reads and asks it to stop.
struct SharedState {
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> writes{0};
  std::atomic<std::uint64_t> reads{0};
  std::atomic<std::uint64_t> failures{0};
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "counters shared across processes");

class BackgroundProcess {
 public:
  // Forks a child that runs `body` until it returns and exits with its result (99 when it
  // throws). The child dies with the test process.
  explicit BackgroundProcess(const std::function<int(SharedState&)>& body);
  ~BackgroundProcess();  // kills and reaps the child if it still runs
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  SharedState& shared() { return *shared_; }
  // Whether the child has not exited yet.
  bool running();
  // Sets the stop flag and waits; the child's exit code, or -1 when it did not exit normally.
  int finish();

 private:
  SharedState* shared_ = nullptr;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs `body` in a child process that is killed after `seconds`; the text it returns, or absent
// when it did not finish in time (it blocked) or crashed.
std::optional<std::string> runBounded(const std::function<std::string()>& body, unsigned seconds);

}  // namespace zumi::stress
