// The user defaults in Qt's settings: ~/.config/Zumistrip/zumistrip.conf (XDG_CONFIG_HOME).
#include "backends/qt/QtDefaults.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace zumi {

namespace {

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
  if (!value.isValid() || !ok) return std::nullopt;
  return number;
}

std::optional<bool> QtDefaults::boolValue(const std::string& key) {
  // The file holds text; only the forms Qt writes, and 1 and 0, count as yes or no.
  const QString value = settings().value(QString::fromStdString(key)).toString().toLower();
  if (value == QStringLiteral("true") || value == QStringLiteral("1")) return true;
  if (value == QStringLiteral("false") || value == QStringLiteral("0")) return false;
  return std::nullopt;
}

void QtDefaults::setBool(const std::string& key, bool value) {
  QSettings store = settings();
  store.setValue(QString::fromStdString(key), value);
  store.sync();
}

}  // namespace zumi
