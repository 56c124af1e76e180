// The text a run shows: its own, except for characters no installed font can draw that have a
// plain stand-in (the fullwidth plus of the create entry becomes "+").
#include "backends/qt/QtShownText.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <map>
#include <utility>

namespace zumi {

namespace {

struct StandIn {
  char32_t character;
  QChar replacement;
};

constexpr StandIn kStandIns[] = {{U'\uFF0B', QLatin1Char('+')}};

}  // namespace

bool canDraw(char32_t character, const QFont& font) {
  // Looked up once per font and character: the strip measures its title several times a tick.
  static std::map<std::pair<QString, char32_t>, bool> known;
  const auto key = std::pair{font.key(), character};
  if (const auto found = known.find(key); found != known.end()) return found->second;
  QTextLayout layout(QString::fromUcs4(&character, 1), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool drawable = true;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (const quint32 glyph : run.glyphIndexes()) drawable = drawable && glyph != 0;
  }
  known.emplace(key, drawable);
  return drawable;
}

QString shownText(const std::string& text, const QFont& font) {
  QString shown = QString::fromStdString(text);
  for (const StandIn& standIn : kStandIns) {
    const QString character = QString::fromUcs4(&standIn.character, 1);
    if (shown.contains(character) && !canDraw(standIn.character, font)) {
      shown.replace(character, standIn.replacement);
    }
  }
  return shown;
}

}  // namespace zumi
