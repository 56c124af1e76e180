// Running catalog-sim from tests.
#include "SimProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

// Starts the simulator as a child process, collects its output in a log file and ends it again.
// The constructor spawns it; waitForExit and terminate reap it and clear running_, which tells the
// destructor whether a child is still left to kill. The polling helper eventually serves both this
// class and the tests.
extern char** environ;

namespace catalogsim::test {

namespace {

constexpr auto kExitDeadline = std::chrono::seconds(20);

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args, std::string logPath)
    : logPath_(std::move(logPath)) {
  std::vector<std::string> all = {CATALOG_SIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  // posix_spawn finds the end of the arguments by this null pointer. The others point into `all`,
  // which must outlive the call.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // File actions run in the order added, so standard error joins the log only after descriptor 1
  // has been opened on it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  running_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
}

SimProcess::~SimProcess() {
  // Once reaped, the pid may belong to another process and must not be signalled.
  if (!running_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

int SimProcess::waitForExit() {
  if (!running_) return -1;
  int status = 0;
  // WNOHANG makes waitpid return at once, so that eventually can enforce the deadline.
  const bool ended =
      eventually([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; },
                 std::chrono::duration_cast<std::chrono::milliseconds>(kExitDeadline));
  if (!ended) return -1;
  // Cleared only after reaping; on a timeout the destructor still kills the child.
  running_ = false;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SimProcess::terminate() {
  if (!running_) return -1;
  ::kill(pid_, SIGTERM);
  return waitForExit();
}

std::string SimProcess::log() const {
  std::ifstream in(logPath_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (condition()) return true;
    // Tested after the condition, which is therefore tried at least once, even with a zero
    // deadline.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<nlohmann::json> readJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // With exceptions off, bad JSON yields a discarded value, so pollers can simply try again.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

}  // namespace catalogsim::test
