// The application on Qt: activation, termination, and the system's termination signals.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/Application.h"

namespace zumi {

class QtApplication final : public Application {
 public:
  QtApplication();
  ~QtApplication() override;

  void activate() override;
  void terminate() override;
  void setTerminationHandler(std::function<void()> handler) override;

  // SIGTERM, SIGINT and SIGHUP end the program through `terminate`, on the main loop.
  void handleTerminationSignals();

 private:
  std::function<void()> handler_;
  bool terminating_ = false;
  std::unique_ptr<QSocketNotifier> signalNotifier_;
};

}  // namespace zumi
