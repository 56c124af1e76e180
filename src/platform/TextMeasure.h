// The drawn width of a title, in points; rendering and click handling use the same measurer.
#pragma once

#include "platform/Title.h"

namespace zumi {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double width(const Title& title) = 0;
};

}  // namespace zumi
