// The application on Qt: activation, termination, and the system's termination signals.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Application.h"

namespace zumi {

class QtApplication final : public Application {
 public:
  QtApplication();
  ~QtApplication() override;

  // Raises the modal window that is up, or else the next one that comes up (the alert that
  // follows), and asks the desktop to give it the focus.
  void activate() override;
  void terminate() override;
  void setTerminationHandler(std::function<void()> handler) override;

  // SIGTERM, SIGINT and SIGHUP end the program through `terminate`, on the main loop.
  void handleTerminationSignals();
  // The termination handler also runs when the event loop ends by any other path: something
  // inside Qt quits it, or the process exits (as Qt does when the X display goes away). It runs
  // once, whichever path comes first.
  void handleEveryEnd();
  // How the desktop is asked to activate one of the program's windows (by its native id) when
  // Qt's own request may be refused, as window managers refuse focus to an application that
  // has not had the user's input since another window was activated.
  void setWindowActivator(std::function<void(std::uint64_t window)> activator);

 private:
  void runTerminationHandler();

  // Activates the next modal window to be exposed, once it is on the screen.
  class ExposureWatch : public QObject {
   public:
    explicit ExposureWatch(QtApplication& application) : application_(application) {}

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    QtApplication& application_;
  };

  void bringForward(QWidget& window);

  std::function<void()> handler_;
  std::function<void(std::uint64_t)> activator_;
  std::unique_ptr<ExposureWatch> exposureWatch_;
  bool terminating_ = false;
  std::unique_ptr<QSocketNotifier> signalNotifier_;
  QMetaObject::Connection quitConnection_;
};

}  // namespace zumi
