// Names, paths and messages reach the screen literally, never as markup.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "backends/qt/QtPlainText.h"

namespace zumi {
namespace {

// What a rich-text reader shows for `text`.
QString shown(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

TEST(ToolTipText, ShowsExactlyTheGivenText) {
  const char* cases[] = {
      "/work/tom",          "＋ — Новый проект\n\nA — Работает\n/work/a",
      "<b>bold</b> folder", "<i>project</i>\n/work/<i>project</i>",
      "a & b < c",
  };
  for (const char* text : cases) {
    EXPECT_EQ(shown(toolTipText(text)), QString::fromUtf8(text)) << text;
  }
  // Ordinary text is passed on as it is.
  EXPECT_EQ(toolTipText("/work/tom"), "/work/tom");
}

TEST(LiteralRichText, EscapesMarkup) {
  QTextDocument document;
  document.setHtml(literalRichText("Не удалось: <b>диск</b> & \"кавычки\""));
  EXPECT_EQ(document.toPlainText(), "Не удалось: <b>диск</b> & \"кавычки\"");
}

}  // namespace
}  // namespace zumi
