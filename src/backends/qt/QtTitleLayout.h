// Where each run of a title goes: the one layout that both painting and measuring use.
#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <vector>

#include "platform/Title.h"

namespace zumi {

// An icon is a 12 x 12 point box whose bottom sits 2 points below the baseline.
inline constexpr double kIconSide = 12;
inline constexpr double kIconDrop = 2;

struct RunBox {
  double x = 0;  // from the title's left edge
  double width = 0;
};

struct TitleLayout {
  std::vector<RunBox> runs;  // one per run of the title, in order
  double width = 0;          // the whole title
  double ascent = 0;         // above the shared baseline
  double descent = 0;        // below it
};

// The font a text run is drawn in: `base`'s family at the run's size and weight. The strip window
// and the measure use the application font; a surface painted for a desktop's bar, its font.
QFont runFont(const TextRun& run, const QFont& base = QGuiApplication::font());

// The text a text run shows in its font.
QString runText(const TextRun& run, const QFont& base = QGuiApplication::font());

// A text run's width: its text's advance in its font.
double runWidth(const TextRun& run, const QFont& base = QGuiApplication::font());

// Lays the runs side by side on one baseline: a text run is as wide as its text's advance in its
// font, an icon as wide as its box.
TitleLayout layoutTitle(const Title& title, const QFont& base = QGuiApplication::font());

}  // namespace zumi
