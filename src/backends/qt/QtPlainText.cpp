// Text that must reach the screen exactly as it is: names, paths and error messages are never
// to be read as markup.
#include "backends/qt/QtPlainText.h"

#include <QTextDocument>

namespace zumi {

QString toolTipText(const std::string& text) {
  const QString plain = QString::fromStdString(text);
  return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpacePre) : plain;
}

QString literalRichText(const std::string& text) {
  return Qt::convertFromPlainText(QString::fromStdString(text), Qt::WhiteSpaceNormal);
}

}  // namespace zumi
