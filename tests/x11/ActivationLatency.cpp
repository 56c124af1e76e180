// A measurement of how long un-minimising a window through the window manager takes.
//
// With the stand-in VS Code under a real window manager, how long un-minimising takes: from the
// _NET_ACTIVE_WINDOW request for a minimised window until that window is the active, unhidden one,
// over 20 tries; also what a tick's reads cost. Prints the figures; asserts nothing. Run it with a
// display: run_under_xvfb.sh x11_activation_latency
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <thread>

#include "Children.h"
#include "FakeCode.h"
#include "TempDir.h"
#include "backends/linux/ProcRunningApplications.h"
#include "backends/posix/PosixBundles.h"
#include "backends/x11/EwmhDesktop.h"
#include "windows/LayerAccessibility.h"

namespace {

using namespace zumi;
using Clock = std::chrono::steady_clock;

constexpr int kTries = 20;

double millisecondsBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Needs at least one sample: an empty list would divide by zero and read the ends of an empty
// vector. The list is taken by value because it is sorted here, while main still prints
// fromRequest in the order of the tries afterwards.
void report(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const double mean =
      std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
  // With 20 samples the size is even, so this averages sorted entries 9 and 10; with 5 it would
  // take entry 2.
  const double median = samples.size() % 2 == 1
                            ? samples[samples.size() / 2]
                            : (samples[samples.size() / 2 - 1] + samples[samples.size() / 2]) / 2;
  std::printf("%-58s n=%zu min %.2f median %.2f mean %.2f max %.2f ms\n", what, samples.size(),
              samples.front(), median, mean, samples.back());
}

// A failed read counts as not minimised, so the restore loop also asks isFocused, which is true
// only after a successful read.
bool isMinimized(LayerAccessibility& accessibility, const AXElement& window) {
  const AXCopyResult result = accessibility.copyAttribute(window, "AXMinimized");
  return result.code == kAXSuccess && result.value == AXValue(true);
}

bool isFocused(LayerAccessibility& accessibility, int pid, const AXElement& window) {
  const AXCopyResult result =
      accessibility.copyAttribute(accessibility.applicationElement(pid), "AXFocusedWindow");
  return result.code == kAXSuccess && result.value == AXValue(window);
}

std::string hex(const AXElement& window) {
  std::ostringstream text;
  text << "0x" << std::hex << window.token;
  return text.str();
}

}  // namespace

int main() {
  fake::TempDir directory;
  std::filesystem::create_directory(directory.file("alpha"));
  std::filesystem::create_directory(directory.file("beta"));
  x11test::FakeCode code(directory.path());
  EwmhDesktop desktop;
  LayerAccessibility accessibility(desktop);
  if (!code.installed() || !accessibility.isTrusted() ||
      code.start({directory.file("alpha"), directory.file("beta")}) < 0) {
    std::fprintf(stderr, "needs a display with an EWMH window manager and the stand-in\n");
    return 1;
  }
  const AXElement application = accessibility.applicationElement(code.pid());
  std::vector<AXElement> windows;
  // The result of the wait is not used: windows keeps the last list read, and the size check below
  // decides.
  x11test::waitUntil([&] {
    const AXCopyResult result = accessibility.copyAttribute(application, "AXWindows");
    const auto* list = std::get_if<std::vector<AXElement>>(&result.value);
    if (list != nullptr) windows = *list;
    return windows.size() == 2;
  });
  if (windows.size() != 2) return 1;
  const AXElement window = windows.back();

  std::vector<double> fromCall;
  std::vector<double> fromRequest;
  std::vector<double> callOnly;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    x11test::runTool({"xdotool", "windowminimize", hex(window)});
    // The clock may start only once the window is really minimised; before that it could still
    // look active and unhidden, and the try would end at once.
    if (!x11test::waitUntil([&] { return isMinimized(accessibility, window); })) return 1;
    const Clock::time_point called = Clock::now();
    if (accessibility.setMinimizedFalse(window) != kAXSuccess) return 1;
    const Clock::time_point sent = Clock::now();  // the request is the call's last step
    // Polled without pause beyond half a millisecond: each look reads the layer's table.
    Clock::time_point done = sent;
    bool restored = false;
    // Gives up 5 s after the request. Each figure includes at least one sleep of half a
    // millisecond and the look that saw the change, so none can fall below 0.5 ms.
    while (!restored && millisecondsBetween(sent, done) < 5000) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      restored =
          !isMinimized(accessibility, window) && isFocused(accessibility, code.pid(), window);
      done = Clock::now();
    }
    if (!restored) return 1;
    // The three figures of a try add up: a call of 0.4 ms and 12.0 ms from the request give 12.4
    // ms from the call.
    fromCall.push_back(millisecondsBetween(called, done));
    fromRequest.push_back(millisecondsBetween(sent, done));
    callOnly.push_back(millisecondsBetween(called, sent));
  }
  report("setMinimizedFalse call (checks, timestamp, request)", callOnly);
  report("request sent -> window active and not minimised", fromRequest);
  report("call started -> window active and not minimised", fromCall);
  std::printf("each try, request sent -> active (ms):");
  for (const double sample : fromRequest) std::printf(" %.1f", sample);
  std::printf("\n");

  std::vector<double> windowReads;
  std::vector<double> listings;
  PosixBundles bundles;
  // Read after the restore rounds, so the difference printed below leaves their requests out.
  const std::uint64_t writtenBefore = desktop.bytesWritten();
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const Clock::time_point start = Clock::now();
    accessibility.copyAttribute(application, "AXWindows");
    const Clock::time_point read = Clock::now();
    runningApplications(bundles);
    windowReads.push_back(millisecondsBetween(start, read));
    listings.push_back(millisecondsBetween(read, Clock::now()));
  }
  std::printf("bytes written to the X server by %d idle AXWindows reads: %llu\n", kTries,
              static_cast<unsigned long long>(desktop.bytesWritten() - writtenBefore));
  report("AXWindows read", windowReads);
  report("running applications from /proc", listings);
  return 0;
}
