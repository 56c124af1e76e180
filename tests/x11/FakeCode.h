// The stand-in VS Code, installed in VS Code's Linux layout into a test's directory and run there.
#pragma once

#include <string>
#include <vector>

namespace zumi::x11test {

class FakeCode {
 public:
  // Installs into `directory`/code-install.
  explicit FakeCode(const std::string& directory);
  // Stops every process started here.
  ~FakeCode();
  FakeCode(const FakeCode&) = delete;
  FakeCode& operator=(const FakeCode&) = delete;

  bool installed() const { return installed_; }
  const std::string& installDirectory() const { return install_; }
  std::string executable() const { return install_ + "/code"; }

  // Starts the instance with one window per folder; its pid, or -1.
  int start(const std::vector<std::string>& folders);
  int pid() const { return instance_; }
  void stop();
  // Runs `code --new-window folder` to its end: its exit status.
  int requestWindow(const std::string& folder);
  // Starts another process of the same executable with `arguments` and extra environment
  // entries; its pid, or -1. Stopped with the instance.
  int startOther(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});

 private:
  std::string install_;
  bool installed_ = false;
  int instance_ = -1;
  std::vector<int> others_;
};

}  // namespace zumi::x11test
