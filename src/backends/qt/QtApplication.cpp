// The application on Qt: activation, termination, and the system's termination signals.
#include "backends/qt/QtApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <cstdlib>

namespace zumi {

namespace {

// The write end of the self-pipe that carries signals onto the main loop.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so it uses only `write`, which is async-signal-safe, and leaves the
// handler's work to the main loop. The pipe does not block: when it is full the byte is dropped,
// which loses nothing because the bytes already waiting will wake the loop.
extern "C" void onTerminationSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The application whose termination handler runs when the process exits; set while it lives.
QtApplication* endingApplication = nullptr;

}  // namespace

QtApplication::QtApplication() = default;

QtApplication::~QtApplication() {
  if (endingApplication == this) endingApplication = nullptr;
  QObject::disconnect(quitConnection_);
  if (signalNotifier_) {
    // The notifier goes before the descriptors close, so Qt never watches a closed one.
    signalNotifier_.reset();
    for (int& fd : signalPipe) {
      ::close(fd);
      fd = -1;
    }
  }
}

void QtApplication::activate() {
  if (QWidget* window = QApplication::activeModalWidget()) {
    bringForward(*window);
    return;
  }
  // Repeated calls before a modal window appears share one watch.
  if (!exposureWatch_) {
    exposureWatch_ = std::make_unique<ExposureWatch>(*this);
    qApp->installEventFilter(exposureWatch_.get());
  }
}

void QtApplication::setWindowActivator(std::function<void(std::uint64_t window)> activator) {
  activator_ = std::move(activator);
}

void QtApplication::bringForward(QWidget& window) {
  window.raise();
  window.activateWindow();
  // `winId` would create a native window for a widget that has none, so the activator is asked
  // only about a visible one.
  if (activator_ && window.isVisible()) activator_(static_cast<std::uint64_t>(window.winId()));
}

bool QtApplication::ExposureWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Expose) return false;
  const auto* shown = qobject_cast<QWindow*>(watched);
  if (shown == nullptr || !shown->isExposed() || shown->modality() == Qt::NonModal) return false;
  QWidget* window = QApplication::activeModalWidget();
  if (window == nullptr || window->windowHandle() != shown) return false;
  // Taken away only after this event: the watch is deleted on the loop.
  QtApplication& application = application_;
  // Releasing empties `exposureWatch_`, so a later `activate` can install a new watch.
  application.exposureWatch_.release()->deleteLater();
  application.bringForward(*window);
  return false;
}

void QtApplication::terminate() {
  if (terminating_) return;
  runTerminationHandler();
  // Leaves every running event loop, nested ones (menus, alerts) included.
  QCoreApplication::exit(0);
}

void QtApplication::runTerminationHandler() {
  if (terminating_) return;
  // Set before the handler runs: `exit(0)` in `terminate` leads to `aboutToQuit`, which calls this
  // method again and must find the work done.
  terminating_ = true;
  if (handler_) handler_();
}

void QtApplication::handleEveryEnd() {
  quitConnection_ =
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { runTerminationHandler(); });
  // The static registers one exit callback per process, however often this is called. The callback
  // captures nothing and reaches the object through `endingApplication`, which the destructor
  // clears.
  static const bool registered = std::atexit([] {
                                   if (endingApplication != nullptr)
                                     endingApplication->runTerminationHandler();
                                 }) == 0;
  if (registered) endingApplication = this;
}

void QtApplication::setTerminationHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
}

void QtApplication::handleTerminationSignals() {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
    unsigned char byte = 0;
    // Empties the pipe, so several signals in a row give one `terminate`; the non-blocking read
    // fails once nothing is left and ends the loop.
    while (::read(signalPipe[0], &byte, 1) > 0) {
    }
    terminate();
  });
  // Installed last, when the pipe and its reader are ready for the first signal.
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace zumi
