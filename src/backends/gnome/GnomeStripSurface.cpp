// The strip in GNOME's top bar, sent to the project's shell extension.
#include "backends/gnome/GnomeStripSurface.h"

#include <QCursor>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "backends/gnome/GnomeShellLayer.h"
#include "backends/qt/QtTitlePainter.h"

namespace zumi {

namespace {

// Paints the strip into an image and sends it over the session bus to the shell extension, whose
// signals bring back placement, presses and style changes. A new picture, a new length or becoming
// visible leads to send, which does nothing until the strip is visible, has a picture and has a
// positive length. The panel's style is read when first needed and kept until styleChanged drops
// it. The placement is kept the same way, filled by a signal or by frame's own query, and turns
// press positions into screen positions.
constexpr int kStyleTimeoutMs = 1000;
// The strip's height in the bar: the bar's, less a margin above and below.
constexpr double kBarMargin = 4;

QDBusMessage shellCall(const char* method) {
  return QDBusMessage::createMethodCall(
      QString::fromLatin1(kGnomeShellService), QString::fromLatin1(kGnomeShellPath),
      QString::fromLatin1(kGnomeShellInterface), QString::fromLatin1(method));
}

}  // namespace

// Takes words off the end: the size first, then weights, and what is left is the family.
// "Cantarell Bold 14.666015625px" gives 15 pixels, bold, "Cantarell"; "Ubuntu 11" gives 11 points.
QFont fontOfPango(const QString& description) {
  QStringList words = description.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QFont font;
  if (!words.isEmpty()) {
    QString size = words.last();
    const bool pixels = size.endsWith(QLatin1String("px"));
    if (pixels) size.chop(2);
    bool number = false;
    const double value = size.toDouble(&number);
    // A last word that is no positive number stays in the list, so a description without a size
    // keeps Qt's default size.
    if (number && value > 0) {
      words.removeLast();
      if (pixels) {
        font.setPixelSize(static_cast<int>(std::lround(value)));
      } else {
        font.setPointSizeF(value);
      }
    }
  }
  const struct {
    const char* word;
    QFont::Weight weight;
  } weights[] = {{"Bold", QFont::Bold},     {"Semi-Bold", QFont::DemiBold},
                 {"Medium", QFont::Medium}, {"Light", QFont::Light},
                 {"Heavy", QFont::Black},   {"Ultra-Bold", QFont::ExtraBold}};
  // Stops at the first word not in the table, so a weight word in the middle of a family name
  // stays part of the name.
  while (!words.isEmpty()) {
    const auto found = std::find_if(std::begin(weights), std::end(weights), [&](const auto& w) {
      return words.last() == QLatin1String(w.word);
    });
    if (found == std::end(weights)) break;
    font.setWeight(found->weight);
    words.removeLast();
  }
  if (!words.isEmpty()) font.setFamily(words.join(QLatin1Char(' ')));
  return font;
}

// Qt matches the SLOT strings with the declared slots at run time, so a slot renamed or given
// other parameter types must be changed here too; the compiler won't notice.
GnomeStripSurface::GnomeStripSurface(QDBusConnection bus) : bus_(std::move(bus)) {
  const QString service = QString::fromLatin1(kGnomeShellService);
  const QString path = QString::fromLatin1(kGnomeShellPath);
  const QString interface = QString::fromLatin1(kGnomeShellInterface);
  bus_.connect(service, path, interface, QStringLiteral("Pressed"), this,
               SLOT(pressed(uint, bool, double, double)));
  bus_.connect(service, path, interface, QStringLiteral("StripPlaced"), this,
               SLOT(placed(int, int, int, int)));
  bus_.connect(service, path, interface, QStringLiteral("PanelStyleChanged"), this,
               SLOT(styleChanged()));
}

GnomeStripSurface::~GnomeStripSurface() {
  if (visible_) bus_.call(shellCall("HideStrip"), QDBus::NoBlock);
}

// A failed call or a reply without exactly four values leaves styleKnown_ false, so the next send
// asks again and may block for up to kStyleTimeoutMs.
void GnomeStripSurface::readStyle() {
  if (styleKnown_) return;
  const QDBusMessage reply = bus_.call(shellCall("PanelStyle"), QDBus::Block, kStyleTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 4) return;
  // "#ffffffcc" becomes "#ccffffff"; a string of any length other than nine goes to QColor
  // unchanged.
  const QString color = reply.arguments().at(0).toString();
  // "#rrggbbaa" as the shell gives it; Qt reads "#aarrggbb".
  color_ = color.size() == 9 ? QColor(QLatin1Char('#') + color.mid(7, 2) + color.mid(1, 6))
                             : QColor(color);
  font_ = fontOfPango(reply.arguments().at(1).toString());
  scale_ = std::max(1, reply.arguments().at(2).toInt());
  // A bar 32 high gives a strip of 24; one 20 high would give 12 and is raised to 16.
  height_ = std::max(16.0, reply.arguments().at(3).toInt() - 2 * kBarMargin);
  styleKnown_ = true;
}

void GnomeStripSurface::send() {
  if (!visible_ || !picture_ || length_ <= 0) return;
  readStyle();
  if (!styleKnown_) return;
  // One fixed pixel format keeps the byte layout the same for each message and makes the
  // comparison with sent_ one of like with like.
  const QImage image = paintStripImage(*picture_, QSizeF(length_, height_), scale_, color_, font_)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image == sent_) return;
  QDBusMessage message = shellCall("ShowStrip");
  // The row length goes along because rows may be padded. The cast to int keeps the argument's
  // D-Bus type the same as that of width and height.
  message << image.width() << image.height() << static_cast<int>(image.bytesPerLine())
          << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                        static_cast<qsizetype>(image.sizeInBytes()));
  bus_.call(message, QDBus::NoBlock);
  sent_ = image;
}

void GnomeStripSurface::setPicture(const StripPicture& picture) {
  picture_ = picture;
  send();
}

void GnomeStripSurface::setLength(double length) {
  length_ = length;
  send();
}

void GnomeStripSurface::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    send();
    return;
  }
  bus_.call(shellCall("HideStrip"), QDBus::NoBlock);
  // Without this, showing the same picture again would compare equal and never be sent after
  // HideStrip.
  sent_ = QImage();
  placedAt_.reset();
}

std::optional<StripFrame> GnomeStripSurface::frame() {
  if (!visible_) return std::nullopt;
  // Asks the extension, blocking, only while no placement is known; an answer without a positive
  // width leaves the frame absent.
  if (!placedAt_) {
    const QDBusMessage reply = bus_.call(shellCall("StripGeometry"), QDBus::Block, kStyleTimeoutMs);
    // A StripPlaced that came in meanwhile is newer than the answer.
    if (!placedAt_ && reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 4 &&
        reply.arguments().at(2).toInt() > 0) {
      placed(reply.arguments().at(0).toInt(), reply.arguments().at(1).toInt(),
             reply.arguments().at(2).toInt(), reply.arguments().at(3).toInt());
    }
  }
  if (!placedAt_) return std::nullopt;
  StripFrame shown{.frame = *placedAt_, .visible = true};
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    shown.screenName = screen->name().toStdString();
    shown.screenWidth = screen->geometry().width();
  }
  return shown;
}

Rect GnomeStripSurface::titleArea() {
  const QRectF area = stripTitleArea(QSizeF(length_, height_));
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

Point GnomeStripSurface::pointerOnScreen() {
  // The pointer over the shell's bar is the shell's: X11 (and XWayland) clients see where it
  // last was over one of theirs. Where the last press on the strip was is where it is now.
  if (lastPress_) return *lastPress_;
  // Used only until the first press that came with a known placement.
  const QPoint pointer = QCursor::pos();
  return Point{static_cast<double>(pointer.x()), static_cast<double>(pointer.y())};
}

void GnomeStripSurface::pressed(uint button, bool super, double x, double y) {
  if (!pressed_ || !visible_) return;
  // The press is relative to the strip: with the strip at (1200, 4), a press at (10, 8) is (1210,
  // 12) on screen. It is stored before the handler runs, so a handler calling pointerOnScreen gets
  // this press.
  if (placedAt_) lastPress_ = Point{placedAt_->x + x, placedAt_->y + y};
  pressed_(StripPress{.button = button == 3 ? StripButton::right : StripButton::left,
                      .super = super,
                      .point = Point{x, y}});
}

// A width of zero or less means the strip has no place in the bar; frame then asks again.
void GnomeStripSurface::placed(int x, int y, int width, int height) {
  if (width <= 0) {
    placedAt_.reset();
    return;
  }
  placedAt_ = Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                   static_cast<double>(height)};
}

// While the strip is hidden, send returns early and the new style is read at the next showing.
void GnomeStripSurface::styleChanged() {
  styleKnown_ = false;
  sent_ = QImage();
  send();
}

std::unique_ptr<StripSurface> GnomeStripSurfaces::create() {
  // The strip takes its own copy of the connection, so setConnection affects only strips created
  // after it.
  return std::make_unique<GnomeStripSurface>(bus_);
}

std::optional<double> GnomeStripSurfaces::mainScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return screen->geometry().width();
}

}  // namespace zumi
