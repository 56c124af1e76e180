// The drawn width of a title on Qt, from the same layout the strip paints with.
#pragma once

#include <QFont>
#include <string>
#include <unordered_map>

#include "platform/TextMeasure.h"

namespace zumi {

// Every render measures the strip piece by piece and as a whole, and the same labels every two
// seconds; each text run's width is measured once and remembered while the application's font
// stays the same.
class QtTextMeasure final : public TextMeasure {
 public:
  double width(const Title& title) override;

 private:
  double textWidth(const TextRun& run);

  QFont font_;  // the application font the remembered widths were measured in
  std::unordered_map<std::string, double> widths_;  // by font size, weight and text
};

}  // namespace zumi
