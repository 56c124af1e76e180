// Where the strip is shown on this desktop, from what answers there now.
#include "strip/StripPlace.h"

namespace zumi {

StripPlace chooseStripPlace(bool extensionAnswers, bool compositorToplevels) {
  if (extensionAnswers) return StripPlace::topBar;
  return compositorToplevels ? StripPlace::overlay : StripPlace::dock;
}

}  // namespace zumi
