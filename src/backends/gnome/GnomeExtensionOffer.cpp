// Turning the project's GNOME Shell extension on from the program.
#include "backends/gnome/GnomeExtensionOffer.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QStandardPaths>
#include <QVariantMap>

#include "backends/gnome/ExtensionAdvice.h"
#include "backends/gnome/GnomeShellLayer.h"

namespace zumi {

namespace {

// Asks the shell about the extension, explains the outcome to the user and, where that can help,
// tells the shell to turn it on. offer sets the order: shell state and files, advice, text, then
// the enabling call. Both bus calls block the calling thread, each for at most two seconds, so a
// slow shell can hold offer up for nearly four.
constexpr int kShellTimeoutMs = 2000;

QDBusMessage extensionsCall(const char* method) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
      QStringLiteral("org.gnome.Shell.Extensions"), QString::fromLatin1(method));
  message << QString::fromLatin1(kGnomeExtensionUuid);
  return message;
}

}  // namespace

GnomeExtensionOffer::GnomeExtensionOffer(std::function<void(const std::string&)> explain,
                                         bool wayland, QDBusConnection bus)
    : explain_(std::move(explain)), wayland_(wayland), bus_(std::move(bus)) {}

std::optional<int> GnomeExtensionOffer::shellState() {
  const QDBusReply<QVariantMap> info =
      bus_.call(extensionsCall("GetExtensionInfo"), QDBus::Block, kShellTimeoutMs);
  // An error, a timeout or a reply of another type reads as the shell not knowing the extension,
  // and the files then decide.
  if (!info.isValid()) return std::nullopt;
  const QVariantMap fields = info.value();  // a copy: value() gives a new map each call
  const auto state = fields.find(QStringLiteral("state"));
  if (state == fields.end()) return std::nullopt;
  // Read as a double and cut to an int, so 2.0 on the bus becomes 2.
  return static_cast<int>(state->toDouble());
}

bool GnomeExtensionOffer::filesInstalled() const {
  // locate searches the user's and the system's data folders and gives an empty string when none
  // has the file.
  return !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                 QStringLiteral("gnome-shell/extensions/%1/metadata.json")
                                     .arg(QString::fromLatin1(kGnomeExtensionUuid)))
              .isEmpty();
}

bool GnomeExtensionOffer::enable() {
  const QDBusReply<bool> done =
      bus_.call(extensionsCall("EnableExtension"), QDBus::Block, kShellTimeoutMs);
  // The shell can answer properly and still refuse, so a valid reply alone is not enough.
  return done.isValid() && done.value();
}

bool GnomeExtensionOffer::offer() {
  const ExtensionAdvice advice =
      extensionAdvice(extensionState(shellState(), filesInstalled()), wayland_);
  if (explain_) explain_(advice.text);
  // Only the disabled state gets as far as enable; in the others the text is shown and the result
  // is false.
  return advice.enable && enable();
}

}  // namespace zumi
