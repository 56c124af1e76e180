// The application on Qt: activation, termination, and the system's termination signals.
#include "platform/qt/QtApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <csignal>

namespace zumi {

namespace {

// The write end of the self-pipe that carries signals onto the main loop.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

QtApplication::QtApplication() = default;

QtApplication::~QtApplication() {
  if (signalNotifier_) {
    signalNotifier_.reset();
    for (int& fd : signalPipe) {
      ::close(fd);
      fd = -1;
    }
  }
}

void QtApplication::activate() {
  if (QWidget* window = QApplication::activeModalWidget()) {
    window->raise();
    window->activateWindow();
  }
}

void QtApplication::terminate() {
  if (terminating_) return;
  terminating_ = true;
  if (handler_) handler_();
  // Leaves every running event loop, nested ones (menus, alerts) included.
  QCoreApplication::exit(0);
}

void QtApplication::setTerminationHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
}

void QtApplication::handleTerminationSignals() {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) > 0) {
    }
    terminate();
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace zumi
