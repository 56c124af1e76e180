// The stand-in VS Code for the desktop tests.
#include "FakeCode.h"

#include "Children.h"

namespace zumi::x11test {

FakeCode::FakeCode(const std::string& directory) : install_(directory + "/code-install") {
  installed_ = runTool({"bash", INSTALL_FAKE_CODE, install_, FAKE_CODE_EXE}) == 0;
}

FakeCode::~FakeCode() {
  stop();
}

int FakeCode::start(const std::vector<std::string>& folders) {
  // Folders a and b become "--window a --window b".
  std::vector<std::string> arguments;
  for (const std::string& folder : folders) {
    arguments.push_back("--window");
    arguments.push_back(folder);
  }
  instance_ = startChild(executable(), arguments);
  return instance_;
}

void FakeCode::stop() {
  for (const int other : others_) stopChild(other);
  others_.clear();
  // Resetting the pid makes a repeated stop harmless, as when the destructor follows a test's own
  // call: stopChild ignores -1.
  stopChild(instance_);
  instance_ = -1;
}

int FakeCode::requestWindow(const std::string& folder) {
  const int pid = startChild(executable(), {"--new-window", folder});
  // This process is awaited here, so it never joins others_.
  return pid < 0 ? -1 : waitForChild(pid);
}

int FakeCode::startOther(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  const int pid = startChild(executable(), arguments, environmentWith(environment));
  if (pid >= 0) others_.push_back(pid);
  return pid;
}

}  // namespace zumi::x11test
