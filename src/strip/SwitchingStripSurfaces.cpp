// Strips that move from one kind of surface to another while the program runs.
#include "strip/SwitchingStripSurfaces.h"

#include <utility>

namespace zumi {

SwitchingStripSurfaces::~SwitchingStripSurfaces() {
  for (SwitchingStripSurface* strip : strips_) strip->owner_ = nullptr;
}

void SwitchingStripSurfaces::use(StripSurfaces& surfaces) {
  if (&surfaces == current_) return;
  current_ = &surfaces;
  for (SwitchingStripSurface* strip : strips_) strip->moveTo(current_->create());
}

std::unique_ptr<StripSurface> SwitchingStripSurfaces::create() {
  auto strip =
      std::unique_ptr<SwitchingStripSurface>(new SwitchingStripSurface(this, current_->create()));
  strips_.insert(strip.get());
  return strip;
}

SwitchingStripSurface::SwitchingStripSurface(SwitchingStripSurfaces* owner,
                                             std::unique_ptr<StripSurface> surface)
    : owner_(owner), surface_(std::move(surface)) {
  adopt(*surface_);
}

SwitchingStripSurface::~SwitchingStripSurface() {
  if (owner_ != nullptr) owner_->strips_.erase(this);
}

void SwitchingStripSurface::adopt(StripSurface& surface) {
  // Copies of the handlers are called: a handler may remove this strip.
  surface.setPressHandler([this](const StripPress& press) {
    if (const auto handler = pressed_) handler(press);
  });
  surface.setMovedHandler([this](double position) {
    position_ = position;
    if (const auto handler = moved_) handler(position);
  });
}

void SwitchingStripSurface::moveTo(std::unique_ptr<StripSurface> surface) {
  adopt(*surface);
  if (position_) surface->place(*position_);
  if (length_) surface->setLength(*length_);
  surface->setToolTip(toolTip_);
  surface->setAccessibleName(accessibleName_);
  if (picture_) {
    // The new surface has shown nothing yet: the whole picture is painted.
    StripPicture whole = *picture_;
    whole.changedIcons.reset();
    surface->setPicture(whole);
  }
  surface->setVisible(visible_);
  surface_->setVisible(false);
  surface_->setPressHandler({});
  surface_->setMovedHandler({});
  retired_ = std::exchange(surface_, std::move(surface));
}

void SwitchingStripSurface::setPicture(const StripPicture& picture) {
  // Every picture carries the drawings of all its icons, the unchanged ones too.
  surface_->setPicture(picture);
  picture_ = picture;
}

void SwitchingStripSurface::setLength(double length) {
  length_ = length;
  surface_->setLength(length);
}

void SwitchingStripSurface::setVisible(bool visible) {
  visible_ = visible;
  surface_->setVisible(visible);
}

void SwitchingStripSurface::place(double position) {
  position_ = position;
  surface_->place(position);
}

void SwitchingStripSurface::setToolTip(const std::string& text) {
  toolTip_ = text;
  surface_->setToolTip(text);
}

void SwitchingStripSurface::setAccessibleName(const std::string& text) {
  accessibleName_ = text;
  surface_->setAccessibleName(text);
}

}  // namespace zumi
