// The drawn width of a title on Qt, from the same layout the strip paints with.
#pragma once

#include "platform/TextMeasure.h"

namespace zumi {

class QtTextMeasure final : public TextMeasure {
 public:
  double width(const Title& title) override;
};

}  // namespace zumi
