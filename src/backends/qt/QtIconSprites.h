// Status icons kept as images once painted: a spinner step then draws two small images instead
// of stroking sixteen spokes.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointF>
#include <vector>

#include "platform/IconDrawing.h"

namespace zumi {

class IconSprites {
 public:
  // Paints `icon` as paintIcon does, from a kept image of the same drawing, colours and position
  // within a device pixel. Where an image could not land on whole device pixels (a painter
  // that scales, or a fractional device pixel ratio) or the drawing holds text, it paints
  // directly.
  void paint(QPainter& painter, const IconDrawing& icon, QPointF bottomLeft,
             const QPalette& palette);

 private:
  struct Sprite {
    IconDrawing icon;
    QPointF offset;  // the icon's lower left within its device pixel
    qint64 palette;
    double ratio;
    QImage image;
  };
  // A title holds a handful of icons with a few looks each; beyond this the images start over.
  static constexpr std::size_t kMaxSprites = 64;

  const QImage& image(const IconDrawing& icon, QPointF offset, const QPalette& palette,
                      double ratio);

  std::vector<Sprite> sprites_;
};

}  // namespace zumi
