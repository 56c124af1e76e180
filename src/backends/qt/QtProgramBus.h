// The program's own interface on the session bus, which other programs call to ask the running
// instance for the jump to the next waiting agent or for a project by folder.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "backends/qt/QtBusConnector.h"

namespace zumi {

// The name, object and interface the running instance serves on the session bus.
inline constexpr const char* kProgramBusName = "io.github.zumistrip.Zumistrip";
inline constexpr const char* kProgramBusPath = "/io/github/zumistrip/Zumistrip";
inline constexpr const char* kProgramBusInterface = "io.github.zumistrip.Zumistrip";

// The object on the bus. Each method answers at once; the work runs afterwards on the main loop,
// so that a caller never waits for a switch or an alert.
class QtProgramBusObject final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.github.zumistrip.Zumistrip")

 public:
  QtProgramBusObject(std::function<void()> nextWaiting,
                     std::function<void(const std::string&)> open);

 public slots:
  void NextWaiting();
  void Open(const QString& folder);

 private:
  std::function<void()> nextWaiting_;
  std::function<void(const std::string&)> open_;
};

// Serves the object on a connection of its own, made in the background; the name is asked for
// without waiting for the bus's answer. When another instance holds the name, that one answers.
class QtProgramBus final {
 public:
  QtProgramBus(std::function<void()> nextWaiting, std::function<void(const std::string&)> open);
  ~QtProgramBus();
  QtProgramBus(const QtProgramBus&) = delete;
  QtProgramBus& operator=(const QtProgramBus&) = delete;

 private:
  // Once connected: the object registered and the name asked for.
  void serve();

  QtProgramBusObject object_;
  QtBusConnector connector_;
};

// What a command-line call to the running instance came to.
enum class CallOutcome { asked, noInstance, failed };

// Calls `method` (with `folder` when not empty) on the running instance, waiting at most
// `timeoutMs` for its answer; `error` tells what went wrong.
CallOutcome callRunningInstance(const QString& method, const QString& folder, int timeoutMs,
                                QString& error);

}  // namespace zumi
