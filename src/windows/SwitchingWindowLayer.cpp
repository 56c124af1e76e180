// A window layer that stands for whichever backend serves now.
#include "windows/SwitchingWindowLayer.h"

namespace zumi {

SwitchingWindowLayer::SwitchingWindowLayer(WindowLayer& first) : current_(&first) {
  current_->setChangeHandler([this] { changed(); });
}

SwitchingWindowLayer::~SwitchingWindowLayer() {
  current_->setChangeHandler({});
}

void SwitchingWindowLayer::use(WindowLayer& layer) {
  if (&layer == current_) return;
  current_->setChangeHandler({});
  current_ = &layer;
  current_->setChangeHandler([this] { changed(); });
  changed();
}

void SwitchingWindowLayer::changed() const {
  // A copy: the handler may set another one.
  if (const std::function<void()> handler = changed_) handler();
}

}  // namespace zumi
