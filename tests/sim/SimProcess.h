// The built catalog-sim run as a child process of a test, and waiting on files it writes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace catalogsim::test {

class SimProcess {
 public:
  // Starts catalog-sim with `args`; its standard output and error go to `logPath`.
  SimProcess(const std::vector<std::string>& args, std::string logPath);
  // Kills the simulator if it still runs.
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Sends SIGTERM and waits for the end: the exit status, or -1 when it did not end in time
  // or did not exit normally.
  int terminate();
  // Waits for the simulator to end by itself; as for terminate().
  int waitForExit();
  std::string log() const;

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  std::string logPath_;
};

// Polls `condition` until it holds or a generous deadline passes; returns the last answer.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(20));

// The file's JSON, or absent when it is missing or not JSON.
std::optional<nlohmann::json> readJson(const std::string& path);

}  // namespace catalogsim::test
