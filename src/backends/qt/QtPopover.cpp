// The creation form on Qt: a small frameless window under the strip that plays a CreationForm
// back, and closes on an outside click while its behaviour is transient.
#include "backends/qt/QtPopover.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include "backends/qt/QtColors.h"
#include "backends/qt/QtFolderPlusIcon.h"
#include "backends/qt/QtPlacement.h"
#include "backends/qt/QtPlainText.h"
#include "backends/qt/QtStripWindow.h"
#include "backends/qt/QtSystemFont.h"
#include "platform/StatusBar.h"

namespace zumi {

namespace {

// Builds a frameless window from a list of form elements and keeps handles to the controls the
// caller needs afterwards. The constructor creates the widgets once through addElement(); show()
// places the window by the anchor, and close() only hides it, so the same form with its contents
// can be shown again. While the behaviour is transient, an event filter on the whole application
// and a watch on its active state close the form.
QFont elementFont(const FormElement& element) {
  if (element.fontSize) return systemFont(*element.fontSize, element.weight);
  QFont font = labelFont();
  font.setWeight(qtWeight(element.weight));
  return font;
}

void describe(QWidget& widget, const FormElement& element, double formHeight) {
  widget.setGeometry(formFrame(element.frame, formHeight));
  if (!element.accessibilityLabel.empty()) {
    widget.setAccessibleName(QString::fromStdString(element.accessibilityLabel));
  }
  if (!element.toolTip.empty()) widget.setToolTip(toolTipText(element.toolTip));
  widget.setEnabled(element.enabled);
}

QLabel* makeLabel(const FormElement& element, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(element.text), parent);
  // QLabel by default guesses whether its text is markup; plain text makes it show names and
  // messages literally.
  label->setTextFormat(Qt::PlainText);
  label->setFont(elementFont(element));
  if (element.color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, roleColor(*element.color, palette));
    label->setPalette(palette);
  }
  if (element.kind == FormElementKind::wrappingLabel) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  return label;
}

}  // namespace

QtPopover::QtPopover(const CreationForm& form, PopoverActions actions)
    : window_(new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)) {
  window_->setFrameShape(QFrame::StyledPanel);
  window_->setWindowTitle(QStringLiteral("Zumistrip"));
  window_->setFixedSize(static_cast<int>(form.width), static_cast<int>(form.height));
  for (const FormElement& element : form.elements) addElement(element, form.height, actions);
  // Installed on the application, since the presses that must close the form land on widgets
  // outside it.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            // A click in another program never reaches the event filter; it shows only as this
            // application losing its active state.
            if (state != Qt::ApplicationActive && behavior_ == PopoverBehavior::transient) close();
          });
}

QtPopover::~QtPopover() {
  qApp->removeEventFilter(this);
  if (window_) {
    // Hidden at once but deleted from the event loop, so that the popover can be destroyed from a
    // callback of one of the window's own widgets without deleting that widget in the middle of
    // its signal.
    window_->hide();
    window_->deleteLater();
  }
}

bool QtPopover::isShown() {
  return window_ && window_->isVisible();
}

void QtPopover::show(Button& button, Rect anchor) {
  if (!window_) return;
  // Used when the button has no strip window: the form then opens at the mouse pointer, within the
  // primary screen.
  QRectF at(QCursor::pos(), QSizeF(0, 0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (const std::optional<StripWindow> strip = button.window()) {
    // The anchor is relative to the strip, so the strip's origin is added: a strip at x 1700 and
    // an anchor at x 30 give 1730 on screen.
    at = QRectF(QPointF(strip->frame.x + anchor.x, strip->frame.y + anchor.y),
                QSizeF(anchor.width, anchor.height));
    // The centre decides which screen counts when the anchor lies across two; if it is on none,
    // the primary screen stays.
    if (const QScreen* shownOn = QGuiApplication::screenAt(at.center().toPoint())) screen = shownOn;
  }
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
  window_->move(screen != nullptr ? formPosition(at, window_->size(), area)
                                  : at.topLeft().toPoint());
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Comes after the window is shown and activated, so that typing goes straight into the name
  // field.
  if (nameWidget_) nameWidget_->setFocus(Qt::PopupFocusReason);
}

void QtPopover::close() {
  if (window_) window_->hide();
}

bool QtPopover::eventFilter(QObject* watched, QEvent* event) {
  if (behavior_ != PopoverBehavior::transient || !isShown()) return false;
  // The filter also sees events sent to objects that are not widgets, such as the native window
  // that gets a press before the widget under it. Those are passed on, and the press is judged
  // when it reaches the widget.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr) return false;
  // The press closes the form but is not consumed, so it still acts on what was clicked. Escape is
  // consumed, and counts only inside the form's own window: in an open menu it is left to the
  // menu.
  if (event->type() == QEvent::MouseButtonPress && !belongsToForm(widget)) {
    close();
  } else if (event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
             widget->window() == window_) {
    close();
    return true;
  }
  return false;
}

bool QtPopover::belongsToForm(const QWidget* widget) const {
  const QWidget* chooser = parentButton_ ? &parentButton_->menu().menu() : nullptr;
  // Climbs through the parents, so a press on any child of the form, strip or menu counts as one
  // on its container.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    // A press on the strip is the strip's own click, which decides for itself.
    if (w == window_ || w == chooser || dynamic_cast<const QtStripWindow*>(w) != nullptr)
      return true;
    // The program's other menus (the projects menu) decide themselves what becomes of the form:
    // choosing "Новый проект…" there closes it.
    if (qobject_cast<const QMenu*>(w) != nullptr) return true;
    for (const auto& other : otherPopUps_) {
      if (w == &other->menu().menu()) return true;
    }
  }
  return false;
}

// Elements are created in the form's order, which Qt also uses as the default tab order and for
// stacking, later ones on top.
void QtPopover::addElement(const FormElement& element, double formHeight,
                           const PopoverActions& actions) {
  QWidget* widget = nullptr;
  switch (element.kind) {
    case FormElementKind::label:
    case FormElementKind::wrappingLabel:
      widget = makeLabel(element, window_);
      break;
    case FormElementKind::popUpButton: {
      auto popUp = std::make_unique<QtPopUpButton>(element.menu, actions.choose, window_);
      widget = popUp->widget();
      // Only the parent chooser is offered through parentButton(); the other wrappers are stored
      // so that they live as long as the form.
      if (element.control == FormControl::parentButton) {
        parentButton_ = std::move(popUp);
      } else {
        otherPopUps_.push_back(std::move(popUp));
      }
      break;
    }
    case FormElementKind::textField: {
      auto* field = new QLineEdit(QString::fromStdString(element.text), window_);
      field->setPlaceholderText(QString::fromStdString(element.placeholder));
      // Copies the callback, because `actions` ends with the constructor while the field goes on
      // emitting. An unset callback is tested for, since calling it would throw.
      connect(field, &QLineEdit::returnPressed, field, [submit = actions.submit] {
        if (submit) submit();
      });
      widget = field;
      break;
    }
    case FormElementKind::pushButton: {
      auto* button = new QPushButton(literalText(element.text), window_);
      button->setIcon(createProjectIcon());
      button->setIconSize(QSize(20, 20));
      button->setAutoDefault(false);
      if (!element.imageDescription.empty()) {
        button->setAccessibleDescription(QString::fromStdString(element.imageDescription));
      }
      connect(button, &QPushButton::clicked, button, [submit = actions.submit] {
        if (submit) submit();
      });
      widget = button;
      break;
    }
  }
  // Labels already got their font in makeLabel().
  if (element.kind != FormElementKind::label && element.kind != FormElementKind::wrappingLabel) {
    widget->setFont(elementFont(element));
  }
  describe(*widget, element, formHeight);
  switch (element.control) {
    case FormControl::parentButton:
    case FormControl::none:
      break;
    case FormControl::nameField:
      nameField_ = std::make_unique<QtControlView>(widget);
      // Kept as a plain widget besides the view, for show() to give it the focus.
      nameWidget_ = widget;
      break;
    case FormControl::creationMessage:
      creationMessage_ = std::make_unique<QtControlView>(widget);
      break;
    case FormControl::createButton:
      createButton_ = std::make_unique<QtControlView>(widget);
      break;
  }
}

}  // namespace zumi
