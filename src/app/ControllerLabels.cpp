// The controller's short labels: the label rules over its items and label length.
#include "app/MenuController.h"
#include "model/ShortLabels.h"

namespace zumi {

const LabelMap& MenuController::shortLabels() {
  return labelsOfItems(zumi::shortLabels, tick_.items, tick_.labelLength);
}

}  // namespace zumi
