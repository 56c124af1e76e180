// Writing the script into a private directory.
#include "backends/kwin/KWinScriptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zumi {

namespace {

// Writes the script's text into a new temporary directory, under the user's runtime directory when
// that exists, and sets path_ only once everything is written.
QString privateBase() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  return QDir::tempPath();
}

}  // namespace

KWinScriptFile::KWinScriptFile(std::string_view text)
    : directory_(std::make_unique<QTemporaryDir>(privateBase() + "/zumistrip-kwin-XXXXXX")) {
  if (!directory_->isValid()) return;
  const QString path = directory_->filePath("zumistrip-windows.js");
  QFile file(path);
  // NewOnly makes the open fail if the file already exists.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
  const auto size = static_cast<qint64>(text.size());
  // The flush brings out write errors still held back by buffering, before path_ reports success.
  if (file.write(text.data(), size) != size || !file.flush()) return;
  path_ = path;
}

}  // namespace zumi
