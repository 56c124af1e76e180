// GNOME's animation switch (org.gnome.desktop.interface enable-animations), read once and then
// followed, so that asking for it costs nothing.
#include "platform/qt/QtMotionSetting.h"

#include <QStandardPaths>
#include <QStringList>

namespace zumi {

namespace {

// Keeps one cached answer, filled by a blocking `gsettings get` on first use and then updated from
// the output of a long-running `gsettings monitor`. Both outputs pass through the same parser and
// are inverted when stored. Stopping ends the monitor but keeps the last answer.
constexpr int kReadTimeoutMs = 500;

QStringList gsettingsArguments(const QString& command) {
  return {command, QStringLiteral("org.gnome.desktop.interface"),
          QStringLiteral("enable-animations")};
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<bool> parseEnableAnimations(std::string_view line) {
  std::string_view value = trimmed(line);
  constexpr std::string_view kKey = "enable-animations:";
  // The monitor's "enable-animations: false\n" is trimmed, loses the key, and is trimmed again to
  // "false"; the bare value from `get` skips this step.
  if (value.starts_with(kKey)) value = trimmed(value.substr(kKey.size()));
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

QtMotionSetting::~QtMotionSetting() {
  stop();
}

bool QtMotionSetting::reduceMotion() {
  if (!reduce_) {
    // Set before asking, so a missing program, a timeout or unparsable output leaves false and
    // later calls do not query again.
    reduce_ = false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!program.isEmpty()) {
      QProcess get;
      get.start(program, gsettingsArguments(QStringLiteral("get")));
      if (get.waitForFinished(kReadTimeoutMs)) {
        take(get.readAllStandardOutput().toStdString());
      } else {
        get.kill();
        get.waitForFinished(kReadTimeoutMs);
      }
    }
  }
  return *reduce_;
}

void QtMotionSetting::follow() {
  if (monitor_) return;
  // Fills the cache first, because the monitor prints later changes and not the present value.
  reduceMotion();
  const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (program.isEmpty()) return;
  monitor_ = std::make_unique<QProcess>();
  monitor_->setProcessChannelMode(QProcess::SeparateChannels);
  // One signal may bring several lines or part of one: whole lines are drained, and a partial line
  // stays buffered until the rest arrives.
  QObject::connect(monitor_.get(), &QProcess::readyReadStandardOutput, monitor_.get(), [this] {
    while (monitor_->canReadLine()) take(monitor_->readLine().toStdString());
  });
  monitor_->start(program, gsettingsArguments(QStringLiteral("monitor")));
}

void QtMotionSetting::stop() {
  if (!monitor_) return;
  // Disconnected first, so that output arriving during the kill and the wait no longer reaches
  // `take`.
  monitor_->disconnect();
  monitor_->kill();
  monitor_->waitForFinished(kReadTimeoutMs);
  monitor_.reset();
}

void QtMotionSetting::take(std::string_view output) {
  if (const std::optional<bool> enabled = parseEnableAnimations(output)) reduce_ = !*enabled;
}

}  // namespace zumi
