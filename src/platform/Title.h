// The strip's title as a plain value: runs of styled text and drawn icons.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Color.h"

namespace zumi {

enum class FontWeight { regular, medium, semibold, bold };

struct TextRun {
  std::string text;  // UTF-8
  double fontSize = 12;
  FontWeight weight = FontWeight::regular;
  std::optional<ColorRole> color;  // absent: the backend's default
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One icon occupies one text position; it is drawn from these captured values, 12 x 12 points
// sitting 2 points below the baseline.
struct IconRun {
  std::string status;
  bool reduceMotion = false;
  long frame = 0;
  friend bool operator==(const IconRun&, const IconRun&) = default;
};

using TitleRun = std::variant<TextRun, IconRun>;

struct Title {
  std::vector<TitleRun> runs;
  friend bool operator==(const Title&, const Title&) = default;
};

}  // namespace zumi
