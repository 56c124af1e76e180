// An X server of the test's own.
#include "XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Children.h"

namespace zumi::x11test {

namespace {

bool accepts(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

// Whether the child still runs (it has not exited; it is not reaped here).
bool running(int pid) {
  siginfo_t info{};
  return pid > 0 &&
         ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

}  // namespace

XServer::XServer(std::string work) : work_(std::move(work)) {}

XServer::~XServer() {
  stop();
}

bool XServer::launch(const std::string& display) {
  server_ = startChild("/usr/bin/env", {"Xvfb", display, "-nolisten", "tcp", "-noreset", "-screen",
                                        "0", "1024x768x24"});
  // A server that someone else started on the display meanwhile would accept too, but then ours
  // has ended.
  const bool accepted = server_ >= 0 &&
                        waitUntil([&] { return accepts(display) || !running(server_); }) &&
                        running(server_);
  if (!accepted) {
    stopChild(server_);
    server_ = -1;
  }
  return accepted;
}

bool XServer::start() {
  if (!display_.empty()) return launch(display_);
  // Numbers far above those that desktops and other test runs usually take; the lock file
  // shows a number in use.
  const int first = kFirstDisplay + static_cast<int>(::getpid() % 100);
  for (int number = first; number < first + 100; ++number) {
    if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    if (launch(":" + std::to_string(number))) {
      display_ = ":" + std::to_string(number);
      return true;
    }
  }
  return false;
}

void XServer::pause() {
  ::kill(server_, SIGSTOP);
}

void XServer::resume() {
  ::kill(server_, SIGCONT);
}

bool XServer::startWindowManager() {
  const std::vector<std::string> environment = environmentWith(
      {"DISPLAY=" + display_, "HOME=" + work_, "XDG_CONFIG_HOME=" + work_ + "/config",
       "XDG_CACHE_HOME=" + work_ + "/cache"});
  manager_ =
      startChild("/bin/sh", {"-c", "exec openbox --sm-disable >\"$0\" 2>&1", log()}, environment);
  return manager_ >= 0 && waitUntil([&] {
           return !running(manager_) || runTool({"wmctrl", "-m"}, environment) == 0;
         }) &&
         running(manager_);
}

std::string XServer::log() const {
  return work_ + "/openbox.log";
}

std::string XServer::managerOutput() const {
  std::ifstream in(log());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void XServer::stopWindowManager() {
  stopChild(manager_);
  manager_ = -1;
}

void XServer::stop() {
  stopWindowManager();
  stopChild(server_);
  server_ = -1;
}

}  // namespace zumi::x11test
