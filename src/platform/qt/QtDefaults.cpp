// The user defaults in Qt's settings: ~/.config/Zumistrip/zumistrip.conf (XDG_CONFIG_HOME).
#include "platform/qt/QtDefaults.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace zumi {

namespace {

// Each call opens its own QSettings on the same store, so no handle is kept here between calls,
// and a write is synced before the call returns.
QSettings settings() {
  return QSettings(QStringLiteral("Zumistrip"), QStringLiteral("zumistrip"));
}

}  // namespace

bool QtDefaults::has(const std::string& key) {
  return settings().contains(QString::fromStdString(key));
}

void QtDefaults::setDouble(const std::string& key, double value) {
  QSettings store = settings();
  store.setValue(QString::fromStdString(key), value);
  store.sync();
}

std::optional<double> QtDefaults::doubleValue(const std::string& key) {
  const QVariant value = settings().value(QString::fromStdString(key));
  bool ok = false;
  const double number = value.toDouble(&ok);
  // A missing key gives an invalid QVariant, and stored text such as "abc" clears `ok`; both read
  // as absent.
  if (!value.isValid() || !ok) return std::nullopt;
  return number;
}

}  // namespace zumi
