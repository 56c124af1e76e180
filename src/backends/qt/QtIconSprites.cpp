// Status icons kept as images once painted.
#include "backends/qt/QtIconSprites.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <variant>

#include "backends/qt/QtIconPainter.h"
#include "backends/qt/QtTitleLayout.h"

namespace zumi {

namespace {

// Room around the 12 x 12 box for antialiasing and round caps, and for the offset within a pixel.
constexpr int kMargin = 2;
constexpr int kSide = static_cast<int>(kIconSide) + 2 * kMargin + 1;

bool holdsText(const IconDrawing& icon) {
  return std::ranges::any_of(
      icon.ops, [](const DrawOp& op) { return std::holds_alternative<DrawGlyph>(op); });
}

}  // namespace

void IconSprites::paint(QPainter& painter, const IconDrawing& icon, QPointF bottomLeft,
                        const QPalette& palette) {
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  const QTransform& world = painter.worldTransform();
  if (holdsText(icon) || ratio != std::floor(ratio) || !world.isIdentity()) {
    paintIcon(painter, icon, bottomLeft, palette);
    return;
  }
  // The image starts on a whole device pixel; the icon keeps its place within that pixel.
  const QPointF corner(bottomLeft.x() - kMargin, bottomLeft.y() - kIconSide - kMargin);
  const QPointF landing(std::floor(corner.x() * ratio) / ratio,
                        std::floor(corner.y() * ratio) / ratio);
  painter.drawImage(landing, image(icon, corner - landing, palette, ratio));
}

const QImage& IconSprites::image(const IconDrawing& icon, QPointF offset, const QPalette& palette,
                                 double ratio) {
  const auto kept = std::ranges::find_if(sprites_, [&](const Sprite& sprite) {
    return sprite.offset == offset && sprite.ratio == ratio &&
           sprite.palette == palette.cacheKey() && sprite.icon == icon;
  });
  if (kept != sprites_.end()) return kept->image;
  if (sprites_.size() >= kMaxSprites) sprites_.clear();

  const int pixels = static_cast<int>(std::ceil(kSide * ratio));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    paintIcon(painter, icon, offset + QPointF(kMargin, kMargin + kIconSide), palette);
  }
  return sprites_.emplace_back(Sprite{icon, offset, palette.cacheKey(), ratio, std::move(image)})
      .image;
}

}  // namespace zumi
