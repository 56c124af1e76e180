// The drawn width of a title on Qt, from the same layout the strip paints with.
#include "backends/qt/QtTextMeasure.h"

#include <QGuiApplication>
#include <variant>

#include "backends/qt/QtTitleLayout.h"

namespace zumi {

namespace {

// Enough for every label of a large strip in all its weights; past it the widths are measured
// afresh, so that a long run with ever new titles cannot grow the memory.
constexpr std::size_t kMaxRemembered = 4096;

std::string runKey(const TextRun& run) {
  return std::to_string(run.fontSize) + '/' + std::to_string(static_cast<int>(run.weight)) + '/' +
         run.text;
}

}  // namespace

double QtTextMeasure::width(const Title& title) {
  const QFont font = QGuiApplication::font();
  if (font != font_) {
    widths_.clear();
    font_ = font;
  }
  // Added up run by run from the left, exactly as the layout places the runs.
  double width = 0;
  for (const TitleRun& run : title.runs) {
    const auto* text = std::get_if<TextRun>(&run);
    width += text != nullptr ? textWidth(*text) : kIconSide;
  }
  return width;
}

double QtTextMeasure::textWidth(const TextRun& run) {
  std::string key = runKey(run);
  if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
  if (widths_.size() >= kMaxRemembered) widths_.clear();
  const double width = runWidth(run);
  widths_.emplace(std::move(key), width);
  return width;
}

}  // namespace zumi
