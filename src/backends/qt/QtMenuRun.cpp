// Runs a menu until it closes, as one menu of the desktop, also when the program is shown
// through XWayland beside native Wayland windows.
#include "backends/qt/QtMenuRun.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <cstring>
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
    if (button) {
      strips[landing.strip]->takeMenuClosingPress(
          StripPress{*button, press->modifiers().testFlag(Qt::MetaModifier), landing.inStrip},
          press->button());
    }
    return false;
  }

 private:
  std::vector<QPointer<QMenu>> menus_;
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

// Through XWayland the compositor gives the keyboard to an override-redirect X window only when
// its type is not one of a menu's: the menu says it is a plain window, so that it has the
// keyboard (and Escape) while it is open, and the compositor gives the keyboard back when it
// closes. Written again before each map, as Qt writes its own type when it maps the window.
class KeyboardTaker final : public QObject {
 public:
  explicit KeyboardTaker(QMenu& menu) : menu_(&menu) {
    menu.installEventFilter(this);
    if (menu.testAttribute(Qt::WA_WState_Created)) markPlain();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) markPlain();
    return false;
  }

 private:
  void markPlain() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || menu_ == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto atom = [connection](const char* name) {
      xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
          nullptr);
      const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
      std::free(reply);
      return found;
    };
    const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    if (type == XCB_ATOM_NONE || normal == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(menu_->winId()), type, XCB_ATOM_ATOM, 32, 1,
                        &normal);
    xcb_flush(connection);
  }

  QPointer<QMenu> menu_;
};

}  // namespace

bool underXWayland() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && wayland[0] != '\0' &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

const QAction* runMenu(QMenu& menu, QPoint at) {
  const OutsidePresses presses(menu);
  std::unique_ptr<QWidget> cover;
  std::optional<KeyboardTaker> keyboard;
  if (underXWayland()) {
    cover = makeCover();
    cover->show();
    keyboard.emplace(menu);
  }
  const QAction* chosen = menu.exec(at);
  if (cover) cover->hide();
  return chosen;
}

}  // namespace zumi
