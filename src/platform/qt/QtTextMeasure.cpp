// The drawn width of a title on Qt, from the same layout the strip paints with.
#include "platform/qt/QtTextMeasure.h"

#include "platform/qt/QtTitleLayout.h"

namespace zumi {

double QtTextMeasure::width(const Title& title) {
  return layoutTitle(title).width;
}

}  // namespace zumi
