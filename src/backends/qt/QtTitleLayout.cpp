// Where each run of a title goes: the one layout that both painting and measuring use.
#include "backends/qt/QtTitleLayout.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <variant>

#include "backends/qt/QtShownText.h"
#include "backends/qt/QtSystemFont.h"

namespace zumi {

QFont runFont(const TextRun& run, const QFont& base) {
  return sizedFont(base, run.fontSize, run.weight);
}

QString runText(const TextRun& run, const QFont& base) {
  return shownText(run.text, runFont(run, base));
}

// Measures the text that runText returns rather than run.text itself, so the width belongs to what
// is really drawn.
double runWidth(const TextRun& run, const QFont& base) {
  return QFontMetricsF(runFont(run, base)).horizontalAdvance(runText(run, base));
}

// The width gathered so far serves as the left edge of the next run, so each box is stored before
// its width is added. An icon followed by a text 30 wide gives boxes at 0 and 12 and a total of
// 42. A title without runs keeps every measure at 0.
TitleLayout layoutTitle(const Title& title, const QFont& base) {
  TitleLayout layout;
  layout.runs.reserve(title.runs.size());
  for (const TitleRun& run : title.runs) {
    double width = kIconSide;
    if (const auto* text = std::get_if<TextRun>(&run)) {
      const QFontMetricsF metrics(runFont(*text, base));
      width = runWidth(*text, base);
      layout.ascent = std::max(layout.ascent, metrics.ascent());
      layout.descent = std::max(layout.descent, metrics.descent());
    } else {
      // An icon reaches 12 - 2 = 10 above the baseline and 2 below it.
      layout.ascent = std::max(layout.ascent, kIconSide - kIconDrop);
      layout.descent = std::max(layout.descent, kIconDrop);
    }
    layout.runs.push_back(RunBox{layout.width, width});
    layout.width += width;
  }
  return layout;
}

}  // namespace zumi
