// The script's file, written where only this user can read or replace it.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string_view>

namespace zumi {

// A directory of its own (mode 0700, a fresh random name under $XDG_RUNTIME_DIR, else the
// temporary directory) holding one file with `text`; both are removed with the object.
class KWinScriptFile {
 public:
  explicit KWinScriptFile(std::string_view text);
  // Empty when the file could not be written.
  const QString& path() const { return path_; }

 private:
  std::unique_ptr<QTemporaryDir> directory_;
  QString path_;
};

}  // namespace zumi
