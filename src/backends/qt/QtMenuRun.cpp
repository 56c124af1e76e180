// Runs a menu until it closes, as one menu of the desktop, also when the program is shown
// through XWayland beside native Wayland windows.
#include "backends/qt/QtMenuRun.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "backends/qt/MenuPress.h"
#include "backends/qt/QtStripWindow.h"

namespace zumi {

namespace {

Rect rectOf(const QRect& rect) {
  return Rect{static_cast<double>(rect.x()), static_cast<double>(rect.y()),
              static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

std::vector<QtStripWindow*> shownStrips() {
  std::vector<QtStripWindow*> strips;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* strip = dynamic_cast<QtStripWindow*>(widget);
    if (strip != nullptr && strip->isVisible()) strips.push_back(strip);
  }
  return strips;
}

// Watches the presses the menu and its submenus are given: one that lands outside every open
// menu closes the menu (Qt's menu takes it for that), and when it lands on a strip the strip
// takes it as its click.
class OutsidePresses final : public QObject {
 public:
  explicit OutsidePresses(QMenu& menu) : menus_({&menu}) {
    for (QMenu* submenu : menu.findChildren<QMenu*>()) menus_.push_back(submenu);
    for (QMenu* watched : menus_) watched->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    std::vector<Rect> open;
    for (const QPointer<QMenu>& menu : menus_) {
      if (menu && menu->isVisible()) open.push_back(rectOf(menu->geometry()));
    }
    const std::vector<QtStripWindow*> strips = shownStrips();
    std::vector<Rect> stripRects;
    for (const QtStripWindow* strip : strips) stripRects.push_back(rectOf(strip->geometry()));
    const QPointF global = press->globalPosition();
    const MenuPressLanding landing =
        menuPressLanding(Point{global.x(), global.y()}, open, stripRects);
    if (landing.target != MenuPressTarget::strip) return false;
    std::optional<StripButton> button;
    if (press->button() == Qt::LeftButton) button = StripButton::left;
    if (press->button() == Qt::RightButton) button = StripButton::right;
    if (!button) return false;
    QtStripWindow* strip = strips[landing.strip];
    strip->pressTakenByMenu(press->button());
    taken_ = TakenPress{
        strip, StripPress{*button, press->modifiers().testFlag(Qt::MetaModifier), landing.inStrip}};
    return false;
  }

  // Once the menu has closed: the press that closed it, as its strip's click.
  void clickTakenPress() {
    if (taken_ && taken_->strip) taken_->strip->clickLater(taken_->press);
    taken_.reset();
  }

 private:
  struct TakenPress {
    QPointer<QtStripWindow> strip;
    StripPress press;
  };

  std::vector<QPointer<QMenu>> menus_;
  std::optional<TakenPress> taken_;
};

// A transparent window over every screen, under the menu: through XWayland the presses on
// native windows, the desktop or a panel reach the X server only on it, and with them the menu,
// which closes. It never takes the keyboard.
std::unique_ptr<QWidget> makeCover() {
  auto cover = std::make_unique<QWidget>(
      nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  cover->setAttribute(Qt::WA_TranslucentBackground);
  cover->setAttribute(Qt::WA_ShowWithoutActivating);
  cover->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  cover->setFocusPolicy(Qt::NoFocus);
  QRect area;
  for (const QScreen* screen : QGuiApplication::screens()) area |= screen->geometry();
  cover->setGeometry(area);
  return cover;
}

// Whether the program's X display is XWayland's, in a Wayland session.
bool underXWayland() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && wayland[0] != '\0' &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

const QAction* runMenu(QMenu& menu, QPoint at) {
  OutsidePresses presses(menu);
  std::unique_ptr<QWidget> cover;
  if (underXWayland()) {
    cover = makeCover();
    cover->show();
  }
  const QAction* chosen = menu.exec(at);
  if (cover) cover->hide();
  presses.clickTakenPress();
  return chosen;
}

}  // namespace zumi
