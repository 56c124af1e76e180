// A scriptable process service: which pids live, what was asked, and children that the test
// starts, fails or finishes by hand.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace zumi::fake {

class FakeProcesses final : public Processes {
 public:
  struct Child {
    ChildSpec spec;
    int pid = 0;
    std::function<void(int status)> exited;
    std::optional<int> status;  // set once the test has finished the child
  };

  // Liveness: the pids in `alive` are alive; every question is recorded.
  std::set<int> alive;
  std::vector<int> aliveQueries;
  int pid = 4242;
  std::vector<std::string> variables = {"HOME=/home/test", "PATH=/usr/bin:/bin"};

  bool isAlive(int queried) override {
    aliveQueries.push_back(queried);
    return alive.contains(queried);
  }
  std::size_t isAliveCalls() const { return aliveQueries.size(); }
  int ownPid() override { return pid; }
  std::vector<std::string> environment() override { return variables; }

  // Every start is recorded in `starts` (the failed ones too). While `startFailure` holds a
  // description, starts fail with it; otherwise the child gets the next pid and runs until
  // finish().
  ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) override {
    startedSpecs.push_back(spec);
    if (startFailure) return ChildStart{false, 0, *startFailure};
    children.push_back(Child{spec, nextChildPid, std::move(exited), std::nullopt});
    alive.insert(nextChildPid);
    return ChildStart{true, nextChildPid++, {}};
  }

  void failStarts(std::string description) { startFailure = std::move(description); }
  void succeedStarts() { startFailure.reset(); }

  // Ends child `index` (in start order) with `status` and runs its callback, as the real service
  // does on the main loop.
  void finish(std::size_t index, int status) {
    Child& child = children.at(index);
    if (child.status) throw std::logic_error("FakeProcesses: child finished twice");
    child.status = status;
    alive.erase(child.pid);
    // A copy: the callback may start another child, which can move `children`.
    auto exited = child.exited;
    if (exited) exited(status);
  }
  void finishLast(int status) {
    if (children.empty()) throw std::logic_error("FakeProcesses: no child started");
    finish(children.size() - 1, status);
  }
  std::size_t running() const {
    std::size_t count = 0;
    for (const Child& child : children) count += child.status ? 0 : 1;
    return count;
  }

  std::vector<ChildSpec> startedSpecs;  // every start asked for, in order
  std::vector<Child> children;          // the starts that succeeded
  std::optional<std::string> startFailure;
  int nextChildPid = 50001;
};

}  // namespace zumi::fake
