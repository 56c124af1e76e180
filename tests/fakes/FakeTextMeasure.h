// A deterministic measurer: widths follow a simple rule, so tests can work them out by hand.
#pragma once

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <variant>

#include "platform/TextMeasure.h"

namespace zumi::fake {

// Every UTF-16 unit of a text run is fontSize × 0.5 points wide, plus 0.5 points when the run is
// semibold or bold; every icon is 12 points. So at 12 points a regular unit is 6, a semibold one
// 6.5, and the "＋" at 15 points is 7.5. The width of a title is the sum over its runs.
class FakeTextMeasure final : public TextMeasure {
 public:
  double width(const Title& title) override {
    ++measured;
    double total = 0;
    for (const TitleRun& run : title.runs) {
      const auto* text = std::get_if<TextRun>(&run);
      if (text == nullptr) {
        total += 12;
        continue;
      }
      const bool heavy = text->weight == FontWeight::semibold || text->weight == FontWeight::bold;
      total += static_cast<double>(units(text->text)) * (text->fontSize * 0.5 + (heavy ? 0.5 : 0));
    }
    return total;
  }

  // How many titles were measured.
  int measured = 0;

 private:
  static int32_t units(const std::string& text) {
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()),
                         0xFFFD, nullptr, &error);
    return length;
  }
};

}  // namespace zumi::fake
