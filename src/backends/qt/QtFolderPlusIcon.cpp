// The create button's picture: the theme's new-folder icon, else a drawn folder with a plus.
#include "backends/qt/QtFolderPlusIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace zumi {

namespace {

class FolderPlusEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QApplication::palette();
    const QColor ink = palette.color(
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    const double s = std::min(rect.width(), rect.height()) / 24.0;
    const QPointF o(rect.x() + (rect.width() - 24 * s) / 2,
                    rect.y() + (rect.height() - 24 * s) / 2);
    const auto at = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ink);
    pen.setWidthF(1.5 * s);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The folder: a tab on the upper left, then the body.
    QPainterPath folder;
    folder.moveTo(at(2.5, 6));
    folder.lineTo(at(2.5, 19.5));
    folder.lineTo(at(21.5, 19.5));
    folder.lineTo(at(21.5, 8));
    folder.lineTo(at(11, 8));
    folder.lineTo(at(9, 5));
    folder.lineTo(at(3.5, 5));
    folder.closeSubpath();
    painter->drawPath(folder);
    // The plus, centred in the body.
    painter->drawLine(at(12, 10.5), at(12, 17));
    painter->drawLine(at(8.75, 13.75), at(15.25, 13.75));
    painter->restore();
  }

  // Drawn afresh for every size asked for (in device pixels, so sharp on dense screens), on a
  // transparent ground.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new FolderPlusEngine; }
};

}  // namespace

QIcon drawnFolderPlusIcon() {
  return QIcon(new FolderPlusEngine);
}

QIcon createProjectIcon() {
  for (const char* name : {"folder-new", "list-add"}) {
    if (QIcon::hasThemeIcon(QLatin1String(name))) return QIcon::fromTheme(QLatin1String(name));
  }
  return drawnFolderPlusIcon();
}

}  // namespace zumi
