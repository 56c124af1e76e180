// catalog-sim: runs the stand-in for the catalog extension until a signal, a time limit or
// a scenario ends it.
#include <signal.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "catalog-sim/Options.h"
#include "catalog-sim/Scenario.h"
#include "catalog-sim/SimFiles.h"
#include "catalog-sim/Simulator.h"

namespace {

// Parses the options and scenario, then steps the simulator about once a second until it is told
// to stop. Signals only set this flag, which the loop polls, so the cleanup in finish runs in
// normal code and not inside a handler. Bad arguments or an unusable scenario exit with 2 before
// anything is created, and a failed start exits with 1 after cleaning up.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
  stopRequested = 1;
}

void installSignals() {
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // With SIGPIPE ignored, output to a closed pipe fails as a write error instead of killing the
  // process before finish.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace catalogsim;
  // With an error code, current_path returns an empty path on failure instead of throwing.
  std::error_code ignored;
  const std::vector<std::string> args(argv + 1, argv + argc);
  Checked<Options> options = parseOptions(args, std::filesystem::current_path(ignored).string());
  if (!options.ok()) {
    std::cerr << "catalog-sim: " << options.error() << " (see catalog-sim --help)\n";
    return 2;
  }
  if (options.value().help) {
    std::cout << helpText();
    return 0;
  }

  std::vector<ScenarioEvent> events;
  if (!options.value().scenario.empty()) {
    std::optional<std::string> text = readFile(options.value().scenario);
    if (!text) {
      std::cerr << "catalog-sim: cannot read " << options.value().scenario << "\n";
      return 2;
    }
    Checked<std::vector<ScenarioEvent>> scenario = parseScenario(*text);
    if (!scenario.ok()) {
      std::cerr << "catalog-sim: " << options.value().scenario << ": " << scenario.error() << "\n";
      return 2;
    }
    events = std::move(scenario.value());
  }

  // Installed before start, so a signal during setup still leads to finish.
  installSignals();
  // Read now because the options are moved into the simulator on the next line.
  const double limit = options.value().seconds;
  Simulator simulator(std::move(options.value()), std::move(events));
  zumi::Status started = simulator.start();
  if (!started.ok()) {
    std::cerr << "catalog-sim: " << started.error() << "\n";
    simulator.finish();
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  // A steady clock keeps the schedule unaffected by changes to the system time.
  const Clock::time_point begin = Clock::now();
  int second = 0;
  // Writes the first records at once rather than after a second.
  bool running = simulator.step(0, 0);
  while (running && !stopRequested) {
    // Short naps let a stop request or the limit be noticed well before the next whole second.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    // Checked before stepping: with a limit of 5 there is no step for second 5. Zero or less means
    // no limit.
    if (limit > 0 && elapsed >= limit) break;
    const int now = static_cast<int>(std::floor(elapsed));
    // Missed seconds are not made up: if second is 4 and elapsed is 6.3, a single step runs for 6.
    if (now > second && !stopRequested) {
      second = now;
      running = simulator.step(second, elapsed);
    }
  }
  simulator.finish();
  return 0;
}
