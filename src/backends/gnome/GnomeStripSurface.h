// The strip in GNOME's top bar: the picture painted here and sent to the project's shell
// extension, which shows it left of the system menu and sends presses back.
#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QFont>
#include <QImage>
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "platform/StripSurface.h"

namespace zumi {

// The panel's font as Pango names it ("Cantarell Bold 14.666015625px", "Ubuntu 11"), as a Qt
// font: the family, a bold or lighter weight named after it, the size in pixels or points.
QFont fontOfPango(const QString& description);

class GnomeStripSurface final : public QObject, public StripSurface {
  Q_OBJECT

 public:
  explicit GnomeStripSurface(QDBusConnection bus);
  ~GnomeStripSurface() override;

  // Paints the picture at the panel's scale, in its text colour and font, and sends it only
  // when the pixels differ from those sent last: nothing flows while nothing moves.
  void setPicture(const StripPicture& picture) override;
  void setLength(double length) override;
  void setVisible(bool visible) override;
  bool isVisible() override { return visible_; }
  // The bar places the strip itself.
  void place(double) override {}
  void setToolTip(const std::string&) override {}
  void setAccessibleName(const std::string&) override {}
  std::optional<StripFrame> frame() override;
  Rect titleArea() override;
  Point pointerOnScreen() override;
  void setPressHandler(std::function<void(const StripPress&)> pressed) override {
    pressed_ = std::move(pressed);
  }
  // There is no dragging in the bar.
  void setMovedHandler(std::function<void(double)>) override {}

 private slots:
  void pressed(uint button, bool super, double x, double y);
  void placed(int x, int y, int width, int height);
  void styleChanged();

 private:
  void readStyle();
  void send();

  QDBusConnection bus_;
  std::optional<StripPicture> picture_;
  double length_ = 0;
  bool visible_ = false;
  bool styleKnown_ = false;
  QColor color_;
  QFont font_;
  int scale_ = 1;
  double height_ = 24;
  QImage sent_;
  std::optional<Rect> placedAt_;
  std::optional<Point> lastPress_;  // on screen
  std::function<void(const StripPress&)> pressed_;
};

class GnomeStripSurfaces final : public StripSurfaces {
 public:
  // The strips are made on `bus`, the connection to the extension; before it is given, on none
  // (they then show nothing).
  void setConnection(QDBusConnection bus) { bus_ = std::move(bus); }
  std::unique_ptr<StripSurface> create() override;
  std::optional<double> mainScreenWidth() override;
  // The bar places the strip itself, so nothing is dragged; the key is still Linux's.
  std::string dragKeyName() override { return "Super"; }

 private:
  QDBusConnection bus_{QString()};
};

}  // namespace zumi
