// A named D-Bus connection made without holding the event loop.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

namespace zumi {

// Connects a named connection to the session or system bus on a thread of its own, so that a
// bus that does not answer (stopped, overloaded) never holds the event loop; `connected` is
// emitted on the loop once the connection is up, `failed` when an attempt ends without one. A
// connection that broke or never came up is tried afresh by the next `connectLater`.
//
// While Qt makes any bus connection, its D-Bus thread and its table of named connections are
// held: looking a connection up by name, and subscribing to signals, wait for it. So the
// connection is kept here as an object, named lookups happen on the connecting thread, and
// `connected` is held back until no connection is being made.
class QtBusConnector final : public QObject {
  Q_OBJECT

 public:
  QtBusConnector(QDBusConnection::BusType type, QString name);
  ~QtBusConnector() override;
  QtBusConnector(const QtBusConnector&) = delete;
  QtBusConnector& operator=(const QtBusConnector&) = delete;

  // The connection of the last attempt that ended; absent before.
  std::optional<QDBusConnection> connection() const { return connection_; }
  bool isConnected() const { return connection_ && connection_->isConnected(); }
  // Starts an attempt, unless one is under way or the connection is up.
  void connectLater();

 signals:
  void connected();
  void failed();

 private:
  // Emits `connected` for every connector whose connection came up, once none is being made.
  static void announce();

  QDBusConnection::BusType type_;
  QString name_;
  bool attempting_ = false;
  bool unannounced_ = false;  // came up while another connection was being made
  std::optional<QDBusConnection> connection_;
};

}  // namespace zumi
