// A global shortcut through the XDG desktop portal's GlobalShortcuts interface: a session, the
// one shortcut bound with a suggested trigger the desktop lets the user change, and its
// activations.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <string>

#include "backends/qt/QtBusConnector.h"

namespace zumi {

// The shortcut's id, and the trigger suggested to the desktop (the portal's form of Super+Shift+Z).
inline constexpr const char* kPortalShortcutId = "next-waiting";
inline constexpr const char* kPortalPreferredTrigger = "LOGO+SHIFT+z";

class QtPortalShortcut final : public QObject {
  Q_OBJECT

 public:
  // `activated` runs at each press; `unavailable` once, later, when the desktop offers no
  // GlobalShortcuts portal (no portal, or one without the interface).
  QtPortalShortcut(QString description, std::function<void()> activated,
                   std::function<void()> unavailable);
  ~QtPortalShortcut() override;

  // Connects and asks for a session; the connection is made off the main thread, and every call
  // to the portal is asynchronous.
  void start();
  // The trigger as the desktop describes it once bound; empty before.
  const std::string& trigger() const { return trigger_; }

 private slots:
  void sessionCreated(uint response, const QVariantMap& results);
  void shortcutsBound(uint response, const QVariantMap& results);
  // Activated(o session, s id, t timestamp, a{sv} options), read from the message itself.
  void shortcutActivated(const QDBusMessage& message);

 private:
  // The connection, once `connector_` has announced it.
  QDBusConnection bus() const;
  // The path of the portal's answer to a request with `token`, listened to before asking.
  QString listenForResponse(const QString& token, const char* slot);
  void createSession();
  void bind();
  void giveUp();

  QtBusConnector connector_;  // the session bus, connected in the background
  QString description_;
  std::function<void()> activated_;
  std::function<void()> unavailable_;
  QString session_;
  std::string trigger_;
  bool gaveUp_ = false;
};

}  // namespace zumi
