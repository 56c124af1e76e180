// An X server of the test's own, with openbox when asked.
//
// Xvfb, which the test can stop, pause, and start again on the same display.
#pragma once

#include <string>

namespace zumi::x11test {

class XServer {
 public:
  // `work` is a directory for the display file and openbox's configuration and cache.
  explicit XServer(std::string work);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb: the first time on a free display, later on the same display again. True once
  // it accepts connections.
  bool start();
  // Stops and continues the server process: a server that does not answer.
  void pause();
  void resume();
  // Starts openbox on it; true once openbox manages the display.
  bool startWindowManager();
  void stopWindowManager();
  // Stops openbox and the server.
  void stop();
  const std::string& display() const { return display_; }
  // What openbox printed, to explain a failure.
  std::string managerOutput() const;

 private:
  static constexpr int kFirstDisplay = 400;

  bool launch(const std::string& display);
  std::string log() const;

  std::string work_;
  std::string display_;
  int server_ = -1;
  int manager_ = -1;
};

}  // namespace zumi::x11test
